// The order in which input lines reach a UciEngine. One thread hands in the lines as they are
// read (offer, end); another applies them (run). The reading thread answers isready at once
// while a search runs and sends stop to the search that runs, whatever waits behind it; every
// other line is applied in the order read, a line that changes the engine's state once the
// search under limits before it has answered. Lines read before quit are still applied (each
// search stopped as soon as it starts), so isready before quit gets its readyok.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

#include "uci_engine.h"

namespace orvane {

class UciSession {
public:
    explicit UciSession(UciEngine& engine) : engine_(engine) {}

    // From the reading thread, each line in the order read; false once quit has come, after
    // which nothing more is taken.
    bool offer(std::string line);
    // From the reading thread: the end of the input.
    void end();
    // On the engine's own thread: applies the lines until quit, or until the input has ended
    // and its last search has answered.
    void run();

private:
    // Every isready waiting in the queue: answered, and out of it. Under mutex_.
    void answerQueuedIsready();

    UciEngine& engine_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    bool ended_ = false;
    bool quit_ = false;
};

}  // namespace orvane
