#include "line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane {

namespace {
constexpr std::size_t CHUNK = 64 * 1024;
}  // namespace

LineReader::LineReader(int fd, std::size_t maxLine, int wakeFd)
    : fd_(fd), wakeFd_(wakeFd), maxLine_(maxLine) {}

bool LineReader::take(std::string& line, Result& result) {
    const char* base = buffer_.data();
    const std::size_t end = buffer_.size();
    if (dropping_) {
        const void* nl = std::memchr(base + scanned_, '\n', end - scanned_);
        if (!nl) {
            buffer_.clear();
            start_ = scanned_ = 0;
            return false;
        }
        dropping_ = false;
        start_ = scanned_ = static_cast<std::size_t>(static_cast<const char*>(nl) - base) + 1;
    }
    const void* nl = std::memchr(base + scanned_, '\n', end - scanned_);
    if (nl) {
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
        std::size_t len = at - start_;
        if (len > maxLine_) {
            start_ = scanned_ = at + 1;
            result = Result::TOO_LONG;
            return true;
        }
        if (len > 0 && base[start_ + len - 1] == '\r') len--;
        line.assign(base + start_, len);
        start_ = scanned_ = at + 1;
        result = Result::LINE;
        return true;
    }
    scanned_ = end;
    if (end - start_ > maxLine_) {
        // Everything up to the next break belongs to this line: none of it is kept.
        buffer_.clear();
        start_ = scanned_ = 0;
        dropping_ = true;
        result = Result::TOO_LONG;
        return true;
    }
    return false;
}

bool LineReader::fill(int timeoutMillis, Result& result) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = poll(fds, wakeFd_ >= 0 ? 2 : 1, timeoutMillis);
    if (ready == 0) {
        result = Result::TIMEOUT;
        return false;
    }
    if (ready < 0) {
        if (errno == EINTR || errno == EAGAIN) return true;
        ended_ = true;
        return true;
    }
    if (wakeFd_ >= 0 && fds[1].revents != 0) {
        result = Result::WOKEN;
        return false;
    }
    if (fds[0].revents == 0) return true;
    // The part of the buffer already handed out goes first, so that the buffer holds at most
    // one line being gathered and one chunk.
    if (start_ > 0) {
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + CHUNK);
    const ssize_t n = ::read(fd_, buffer_.data() + old, CHUNK);
    buffer_.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) ended_ = true;
    return true;
}

LineReader::Result LineReader::next(std::string& line, int timeoutMillis) {
    for (;;) {
        Result result;
        if (take(line, result)) return result;
        if (ended_) {
            const std::size_t len = buffer_.size() - start_;
            if (dropping_ || len == 0) {
                buffer_.clear();
                start_ = scanned_ = 0;
                dropping_ = false;
                return Result::END;
            }
            // A last line without its break.
            line.assign(buffer_, start_, len);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            buffer_.clear();
            start_ = scanned_ = 0;
            return Result::LINE;
        }
        if (!fill(timeoutMillis, result)) return result;
    }
}

}  // namespace orvane
