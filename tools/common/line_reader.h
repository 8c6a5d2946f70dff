// Lines from a file descriptor (a pipe, a terminal, a file), in time linear in the bytes read
// and with a cap on a line's length, so that an endless line costs neither memory nor time.
#pragma once

#include <cstddef>
#include <string>

namespace orvane {

class LineReader {
public:
    enum class Result {
        LINE,      // a line, without its line break ("\n" or "\r\n")
        TOO_LONG,  // a line passed the cap: said once, as soon as it does; the rest of it is dropped
        TIMEOUT,   // nothing complete within the time given
        WOKEN,     // the wake descriptor became readable (it is not read)
        END,       // end of the input, or a read error; a last line without a break came before
    };

    // wakeFd, when not negative, is watched beside fd: a signal handler's pipe, for example.
    LineReader(int fd, std::size_t maxLine, int wakeFd = -1);

    // timeoutMillis < 0 waits for as long as it takes.
    Result next(std::string& line, int timeoutMillis = -1);
    std::size_t maxLine() const { return maxLine_; }

private:
    // A complete line in the buffer, or the cap passed: the result; otherwise false.
    bool take(std::string& line, Result& result);
    // Reads what is there, waiting up to timeoutMillis: false with result set when it ends so.
    bool fill(int timeoutMillis, Result& result);

    int fd_;
    int wakeFd_;
    std::size_t maxLine_;
    std::string buffer_;
    std::size_t start_ = 0;    // where the line being gathered begins in buffer_
    std::size_t scanned_ = 0;  // buffer_ holds no line break between start_ and here
    bool dropping_ = false;    // inside a line that passed the cap, up to its break
    bool ended_ = false;
};

}  // namespace orvane
