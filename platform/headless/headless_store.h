// Stored values held in memory, for tests: a test can fill the store before the app starts,
// look at what the app stored, and make every write fail as a full or read-only disk would.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform.h"

namespace orvane::platform::headless {

class HeadlessStoredValues final : public StoredValues {
public:
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& value) override;
    bool remove(const std::string& name) override;

    // For tests: the stored values as they stand, and a way to put values in directly (any
    // name or size, to stand for what another version or a damaged store left behind).
    const std::map<std::string, std::string>& values() const { return values_; }
    void preload(const std::string& name, const std::string& value) { values_[name] = value; }
    void clear() { values_.clear(); }
    // While refusing, set and remove fail and change nothing.
    void setRefuseWrites(bool refuse) { refuseWrites_ = refuse; }
    int writeCount() const { return writeCount_; }  // successful sets and removes

private:
    std::map<std::string, std::string> values_;
    bool refuseWrites_ = false;
    int writeCount_ = 0;
};

}  // namespace orvane::platform::headless
