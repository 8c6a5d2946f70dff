// Stored values on Qt: one file per value, named after it, in a folder of the app's data
// location (QStandardPaths::AppDataLocation). A value is written to a temporary file beside
// its own and renamed over it once complete, so a kill or a full disk during a write leaves
// the last good value. Temporary names hold a '.', which no value name does.
//
// Only regular files are read: a symbolic link, a FIFO, a device or a folder at a value's name
// is ignored with a log line, without being followed or waited for. Writing the value replaces
// such a name (the link itself, never its target) with a regular file; a folder stays, and the
// write fails with a log line.
#pragma once

#include <QtCore/QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform.h"

namespace orvane::platform::qt {

class QtStoredValues final : public StoredValues {
public:
    // With an empty folder, the "values" folder in the app's data location, looked up at the
    // first use (after the application object has its name).
    explicit QtStoredValues(QString folder = {});

    // Where failures are reported (a log line each); none by default.
    void setLog(std::function<void(std::string_view)> log) { log_ = std::move(log); }
    QString folder() const;

    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& value) override;
    bool remove(const std::string& name) override;

private:
    std::string pathOf(const std::string& name) const;  // in the file system's encoding
    void report(const std::string& line) const;

    mutable QString folder_;
    std::function<void(std::string_view)> log_;
};

}  // namespace orvane::platform::qt
