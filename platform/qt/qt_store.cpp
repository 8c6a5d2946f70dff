/*
 * Keeps named values as files in one folder, which is looked up lazily and then remembered.
 * Reading, writing and removing check the name first, because the path is built straight from it.
 * File failures become one log line plus an empty or false result, so callers learn that a call
 * failed while the reason goes to the log.
 */
#include "qt_store.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

namespace orvane::platform::qt {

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

QString QtStoredValues::pathOf(const std::string& name) const {
    // validName keeps the name to letters, digits, '_' and '-': it cannot leave the folder.
    return QDir(folder()).filePath(QString::fromStdString(name));
}

void QtStoredValues::report(const std::string& line) const {
    if (log_) log_(line);
}

std::optional<std::string> QtStoredValues::get(const std::string& name) {
    // A bad name or a missing folder reads like a value never stored, with no log line.
    if (!validName(name) || folder().isEmpty()) return std::nullopt;
    QFile file(pathOf(name));
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        report("stored value " + name + ": cannot read: " + file.errorString().toStdString());
        return std::nullopt;
    }
    // Checked before readAll so an oversized file is never loaded; a file of exactly
    // maxStoredValueSize bytes still passes, as in set.
    if (file.size() > static_cast<qint64>(maxStoredValueSize)) {
        report("stored value " + name + ": too large, ignored");
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so the error state alone tells a cut value
    // from a whole one.
    if (file.error() != QFileDevice::NoError) {
        report("stored value " + name + ": cannot read: " + file.errorString().toStdString());
        return std::nullopt;
    }
    return bytes.toStdString();
}

bool QtStoredValues::set(const std::string& name, const std::string& value) {
    if (!validName(name) || value.size() > maxStoredValueSize) return false;
    if (folder().isEmpty() || !QDir().mkpath(folder())) {
        report("stored value " + name + ": no folder to store it in");
        return false;
    }
    QSaveFile file(pathOf(name));
    if (!file.open(QIODevice::WriteOnly)) {
        report("stored value " + name + ": cannot write: " + file.errorString().toStdString());
        return false;
    }
    const auto size = static_cast<qint64>(value.size());
    // A short count means failure too.
    if (file.write(value.data(), size) != size) {
        report("stored value " + name + ": cannot write: " + file.errorString().toStdString());
        file.cancelWriting();
        return false;
    }
    // The new value takes its name here, so success is reported only after this.
    if (!file.commit()) {
        report("stored value " + name + ": cannot write: " + file.errorString().toStdString());
        return false;
    }
    return true;
}

bool QtStoredValues::remove(const std::string& name) {
    if (!validName(name)) return false;
    if (folder().isEmpty()) return true;
    QFile file(pathOf(name));
    // Removing what is not there succeeds, so repeated calls are harmless.
    if (!file.exists()) return true;
    if (!file.remove()) {
        report("stored value " + name + ": cannot remove: " + file.errorString().toStdString());
        return false;
    }
    return true;
}

}  // namespace orvane::platform::qt
