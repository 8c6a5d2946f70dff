// Stored values on Qt: a file per value in the app's data folder, written whole or not at all.
#include "qt_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <string>
#include <vector>

#include "qt_platform.h"

namespace orvane::platform::qt {
namespace {

std::string fileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

TEST(QtStoredValuesTest, FilePerValueRoundTrip) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("values/nested");  // made on the first write
    QtStoredValues store(folder);
    EXPECT_EQ(store.get("game"), std::nullopt);
    EXPECT_TRUE(store.remove("game"));

    const std::string pgn = "[Event \"Orvane game\"]\n\n1. e4 *\n";
    const std::string binary("\0\x01\xff\r\n", 5);
    EXPECT_TRUE(store.set("game", "first"));
    EXPECT_TRUE(store.set("game", pgn));
    EXPECT_TRUE(store.set("raw", binary));
    EXPECT_TRUE(store.set("empty", ""));
    EXPECT_EQ(store.get("game"), pgn);
    EXPECT_EQ(store.get("raw"), binary);
    EXPECT_EQ(store.get("empty"), "");
    EXPECT_EQ(fileText(QDir(folder).filePath("game")), pgn);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);  // no temporary file left behind

    EXPECT_TRUE(store.remove("game"));
    EXPECT_EQ(store.get("game"), std::nullopt);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("game")));

    QtStoredValues again(folder);  // a later run finds what this one stored
    EXPECT_EQ(again.get("raw"), binary);
}

TEST(QtStoredValuesTest, RefusedNamesAndSizesTouchNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("values");
    QtStoredValues store(folder);
    for (const std::string name : {"", "../escape", "a/b", "a.b", ".", "/tmp/x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.set(name, "x"));
        EXPECT_EQ(store.get(name), std::nullopt);
        EXPECT_FALSE(store.remove(name));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("escape")));
    ASSERT_TRUE(store.set("big", "small"));
    EXPECT_FALSE(store.set("big", std::string(StoredValues::maxStoredValueSize + 1, 'a')));
    EXPECT_EQ(store.get("big"), "small");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"big"});
}

TEST(QtStoredValuesTest, FailuresKeepTheLastGoodValueAndAreLogged) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("values");
    std::vector<std::string> log;
    QtStoredValues store(folder);
    store.setLog([&](std::string_view line) { log.emplace_back(line); });
    ASSERT_TRUE(store.set("game", "good"));

    // What a kill during a write leaves: a temporary file beside the value. It is never read.
    QFile stray(QDir(folder).filePath("game.Xk3b9Q"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("half writ");
    stray.close();
    EXPECT_EQ(store.get("game"), "good");

    // A folder that cannot hold files (a file stands where the folder should be).
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QtStoredValues blocked(dir.filePath("blocked"));
    blocked.setLog([&](std::string_view line) { log.emplace_back(line); });
    log.clear();
    EXPECT_FALSE(blocked.set("game", "new"));
    EXPECT_EQ(blocked.get("game"), std::nullopt);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("stored value game"), std::string::npos);

    // A value whose file cannot be replaced (a folder in its place) keeps failing, logged.
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath("settings")));
    log.clear();
    EXPECT_FALSE(store.set("settings", "x"));
    EXPECT_EQ(store.get("settings"), std::nullopt);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(store.get("game"), "good");
}

// What another program or a careless hand may leave at a value's name: never followed, never
// waited for, never written through.
TEST(QtStoredValuesTest, OnlyRegularFilesAreReadAndNoneIsWrittenThrough) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("values");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string outside = QFile::encodeName(dir.filePath("outside")).toStdString();
    const std::string outsideDir = QFile::encodeName(dir.filePath("outside-dir")).toStdString();
    const std::string nowhere = QFile::encodeName(dir.filePath("nowhere")).toStdString();
    {
        QFile f(dir.filePath("outside"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("secret");
    }
    ASSERT_TRUE(QDir().mkpath(dir.filePath("outside-dir")));

    struct Case {
        const char* name;
        int (*make)(const std::string& at, const std::string& outside, const std::string& outsideDir,
                    const std::string& nowhere);
        const char* logged;  // what the log says of it
        bool replaced;       // set makes it a regular file; otherwise set fails and it stays
    };
    const Case cases[] = {
        {"a link to a file outside",
         [](const std::string& at, const std::string& o, const std::string&, const std::string&) {
             return symlink(o.c_str(), at.c_str());
         },
         "a symbolic link", true},
        {"a link to a folder outside",
         [](const std::string& at, const std::string&, const std::string& d, const std::string&) {
             return symlink(d.c_str(), at.c_str());
         },
         "a symbolic link", true},
        {"a link to nothing",
         [](const std::string& at, const std::string&, const std::string&, const std::string& n) {
             return symlink(n.c_str(), at.c_str());
         },
         "a symbolic link", true},
        {"a FIFO",
         [](const std::string& at, const std::string&, const std::string&, const std::string&) {
             return mkfifo(at.c_str(), 0600);
         },
         "a FIFO", true},
        {"a folder",
         [](const std::string& at, const std::string&, const std::string&, const std::string&) {
             return mkdir(at.c_str(), 0700);
         },
         "a folder", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "value" + std::to_string(n++);
        const QString path = QDir(folder).filePath(QString::fromStdString(name));
        const std::string at = QFile::encodeName(path).toStdString();
        ASSERT_EQ(c.make(at, outside, outsideDir, nowhere), 0);
        std::vector<std::string> log;
        QtStoredValues store(folder);
        store.setLog([&](std::string_view line) { log.emplace_back(line); });

        EXPECT_EQ(store.get(name), std::nullopt);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("stored value " + name + ": " + c.logged), std::string::npos) << log[0];

        EXPECT_EQ(store.set(name, "new"), c.replaced);
        struct stat st {};
        ASSERT_EQ(lstat(at.c_str(), &st), 0);
        if (c.replaced) {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(fileText(path), "new");
            EXPECT_EQ(store.get(name), "new");
        } else {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
        }
        EXPECT_EQ(fileText(dir.filePath("outside")), "secret");
        EXPECT_TRUE(QDir(dir.filePath("outside-dir")).isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath("nowhere")));
    }
    // Removing a link takes the link away, not what it leads to.
    const std::string link = QFile::encodeName(QDir(folder).filePath("game")).toStdString();
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    QtStoredValues store(folder);
    EXPECT_TRUE(store.remove("game"));
    struct stat st {};
    EXPECT_NE(lstat(link.c_str(), &st), 0);
    EXPECT_EQ(fileText(dir.filePath("outside")), "secret");
    // No temporary file is left beside the values.
    for (const QString& entry :
         QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        EXPECT_FALSE(entry.contains('.')) << entry.toStdString();
}

TEST(QtStoredValuesTest, PlatformStoresInTheAppDataLocation) {
    // The data location follows XDG_DATA_HOME: a folder of this test, not the user's own.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(base.startsWith(home.path()));
    {
        QtPlatform p;
        StoredValues& store = p.storedValues();
        EXPECT_EQ(&store, &p.storedValues());
        EXPECT_TRUE(store.set("game", "1. e4 *"));
    }
    EXPECT_EQ(fileText(QDir(base).filePath("values/game")), "1. e4 *");
    {
        QtPlatform p;
        EXPECT_EQ(p.storedValues().get("game"), "1. e4 *");
    }
    if (before.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", before);
    }
}

}  // namespace
}  // namespace orvane::platform::qt
