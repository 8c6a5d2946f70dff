#include "qt_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvane::platform::qt {

namespace {

// What stands at a value's name when it is not a regular file, for the log.
const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

std::string errorText(int err) { return std::strerror(err); }

}  // namespace

QtStoredValues::QtStoredValues(QString folder) : folder_(std::move(folder)) {}

QString QtStoredValues::folder() const {
    // An empty lookup result is not kept, so the next call tries again; a folder once found stays
    // fixed for this object.
    if (folder_.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (!base.isEmpty()) folder_ = QDir(base).filePath(QStringLiteral("values"));
    }
    return folder_;
}

std::string QtStoredValues::pathOf(const std::string& name) const {
    // validName keeps the name to letters, digits, '_' and '-': it cannot leave the folder.
    return QFile::encodeName(QDir(folder()).filePath(QString::fromStdString(name))).toStdString();
}

void QtStoredValues::report(const std::string& line) const {
    if (log_) log_(line);
}

std::optional<std::string> QtStoredValues::get(const std::string& name) {
    if (!validName(name) || folder().isEmpty()) return std::nullopt;
    const std::string path = pathOf(name);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        // No such value, also when the folder is missing or is no folder.
        if (errno != ENOENT && errno != ENOTDIR)
            report("stored value " + name + ": cannot read: " + errorText(errno));
        return std::nullopt;
    }
    // Only a file of the folder's own is read: a link would read another file, a FIFO or a
    // device would block or never end.
    if (!S_ISREG(st.st_mode)) {
        report("stored value " + name + ": " + kindOf(st.st_mode) + ", not a regular file; ignored");
        return std::nullopt;
    }
    // Whatever took the name's place since: not followed, not waited for, checked again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        report("stored value " + name + ": cannot read: " + errorText(errno));
        return std::nullopt;
    }
    std::optional<std::string> value;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        report("stored value " + name + ": not a regular file; ignored");
    } else if (st.st_size > static_cast<off_t>(maxStoredValueSize)) {
        report("stored value " + name + ": too large, ignored");
    } else {
        std::string bytes;
        char chunk[16384];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                report("stored value " + name + ": cannot read: " + errorText(errno));
                break;
            }
            if (n == 0) {
                value = std::move(bytes);
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(n));
            if (bytes.size() > maxStoredValueSize) {
                report("stored value " + name + ": too large, ignored");
                break;
            }
        }
    }
    ::close(fd);
    return value;
}

bool QtStoredValues::set(const std::string& name, const std::string& value) {
    if (!validName(name) || value.size() > maxStoredValueSize) return false;
    if (folder().isEmpty() || !QDir().mkpath(folder())) {
        report("stored value " + name + ": no folder to store it in");
        return false;
    }
    const std::string path = pathOf(name);
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // The rename below replaces the name itself: a link's target is never written.
        report("stored value " + name + ": " + kindOf(st.st_mode) + " in its place is replaced by a file");
    }
    // Written to a temporary file beside the value, then renamed over it: the name holds the
    // old value or all of the new one, never a part.
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        report("stored value " + name + ": cannot write: " + errorText(errno));
        return false;
    }
    std::string err;
    for (std::size_t done = 0; done < value.size() && err.empty();) {
        const ssize_t n = ::write(fd, value.data() + done, value.size() - done);
        if (n < 0 && errno != EINTR) err = errorText(errno);
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (err.empty() && fsync(fd) != 0) err = errorText(errno);
    if (::close(fd) != 0 && err.empty()) err = errorText(errno);
    if (err.empty() && std::rename(temp.c_str(), path.c_str()) != 0) err = errorText(errno);
    if (!err.empty()) {
        ::unlink(temp.c_str());
        report("stored value " + name + ": cannot write: " + err);
        return false;
    }
    return true;
}

bool QtStoredValues::remove(const std::string& name) {
    if (!validName(name)) return false;
    if (folder().isEmpty()) return true;
    const std::string path = pathOf(name);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        report("stored value " + name + ": cannot remove: " + errorText(errno));
        return false;
    }
    // unlink takes away a link itself, never what it leads to.
    if (S_ISDIR(st.st_mode) || ::unlink(path.c_str()) != 0) {
        report("stored value " + name + ": cannot remove: " +
               (S_ISDIR(st.st_mode) ? std::string("a folder in its place") : errorText(errno)));
        return false;
    }
    return true;
}

}  // namespace orvane::platform::qt
