// Stored values in the browser's localStorage, one entry per value under "orvane:" + name.
// Storage that is full, switched off or refused (private modes) makes writes fail and reads
// find nothing; the game in play goes on, only the saving is lost (one log line says so).
#pragma once

#include <optional>
#include <string>

#include "platform.h"

namespace orvane::platform::web {

class WebStoredValues final : public StoredValues {
public:
    explicit WebStoredValues(Platform& platform) : platform_(platform) {}
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& value) override;
    bool remove(const std::string& name) override;

private:
    Platform& platform_;
    bool failureLogged_ = false;
    void failed(const std::string& what);
};

}  // namespace orvane::platform::web
