#include "uci_session.h"

#include <algorithm>
#include <string_view>

namespace orvane {

namespace {

std::string_view firstWord(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t b = 0;
    while (b < line.size() && blank(line[b])) b++;
    std::size_t e = b;
    while (e < line.size() && !blank(line[e])) e++;
    return line.substr(b, e - b);
}

}  // namespace

bool UciSession::offer(std::string line) {
    const std::string_view cmd = firstWord(line);
    std::lock_guard<std::mutex> lock(mutex_);
    if (quit_) return false;
    if (cmd == "quit") {
        // The running search ends now; what waits is still applied, each search it starts
        // stopped at once, so that every line read before quit gets its answer.
        quit_ = true;
        queue_.push_back(std::move(line));
        engine_.command("stop");
        changed_.notify_all();
        return false;
    }
    if (cmd == "isready" && engine_.searchRunning()) {
        engine_.command(line);
        return true;
    }
    if (cmd == "stop") {
        // For the search that runs; with none running, for the first go still waiting (one
        // read before this stop); with neither, there is nothing to stop.
        if (engine_.searchRunning()) {
            engine_.command(line);
        } else {
            const auto go = std::find_if(queue_.begin(), queue_.end(),
                                         [](const std::string& l) { return firstWord(l) == "go"; });
            if (go != queue_.end()) {
                queue_.insert(go + 1, std::move(line));
                changed_.notify_all();
            }
        }
        return true;
    }
    queue_.push_back(std::move(line));
    changed_.notify_all();
    return true;
}

void UciSession::end() {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

void UciSession::answerQueuedIsready() {
    const auto isready = [](const std::string& l) { return firstWord(l) == "isready"; };
    const auto n = std::count_if(queue_.begin(), queue_.end(), isready);
    if (n == 0) return;
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), isready), queue_.end());
    for (long i = 0; i < n; i++) engine_.command("isready");
}

void UciSession::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || ended_; });
        // A running search is not waited for by the isready lines behind it.
        if (engine_.searchRunning()) answerQueuedIsready();
        if (queue_.empty()) {
            if (!ended_) continue;
            lock.unlock();
            engine_.finish();
            return;
        }
        if (firstWord(queue_.front()) == "quit") {
            lock.unlock();
            engine_.command(queue_.front());
            return;
        }
        if (engine_.waitsForSearch(queue_.front())) {
            lock.unlock();
            engine_.waitForSearchEnd();
            lock.lock();
            continue;
        }
        std::string line = std::move(queue_.front());
        queue_.pop_front();
        if (firstWord(line) == "go") {
            // Applied under the lock: a stop read meanwhile finds the search already running.
            // The isready lines read after this go do not wait for its search.
            engine_.command(line);
            if (quit_) engine_.command("stop");
            answerQueuedIsready();
        } else {
            lock.unlock();
            engine_.command(line);
            lock.lock();
        }
    }
}

}  // namespace orvane
