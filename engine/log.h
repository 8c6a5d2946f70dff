// Diagnostic log: a line sink, off by default. Nothing in the system reads it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

class LOG {
public:
    std::function<void(std::string_view)> sink;

    bool enabled() const { return static_cast<bool>(sink); }
    void line(std::string_view text) const {
        if (sink) sink(text);
    }
};

}  // namespace orvane
