/*
 * Keeps named strings in a map, turns away names that validName rejects, and counts the writes
 * that succeed.
 */
#include "headless_store.h"

namespace orvane::platform::headless {

std::optional<std::string> HeadlessStoredValues::get(const std::string& name) {
    if (!validName(name)) return std::nullopt;
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool HeadlessStoredValues::set(const std::string& name, const std::string& value) {
    if (refuseWrites_ || !validName(name) || value.size() > maxStoredValueSize) return false;
    values_[name] = value;
    ++writeCount_;
    return true;
}

bool HeadlessStoredValues::remove(const std::string& name) {
    if (!validName(name)) return false;
    // Removing a name that is not stored succeeds even while writes are refused, and is not
    // counted, since nothing changes.
    if (values_.count(name) == 0) return true;
    if (refuseWrites_) return false;
    values_.erase(name);
    ++writeCount_;
    return true;
}

}  // namespace orvane::platform::headless
