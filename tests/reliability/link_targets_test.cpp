// SPDX-License-Identifier: GPL-3.0-or-later
// Each file the program saves, reached through a symbolic link to every kind
// of target. A link's target is written only when it is missing, empty or a
// file of the store's own; anything else is left exactly as it was, the link
// is set aside as <name>.unreadable and a plain file takes its place.

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/app/option_declarations.h"
#include "core/app/options_store.h"
#include "core/app/settings_store.h"
#include "core/browser/favorites_store.h"
#include "core/probe/stream_check_store.h"
#include "support/file_bytes.h"

namespace vantelo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

struct Store {
    const char* fileName;
    std::function<bool(const QString&)> save;
    std::function<bool(const QString&)> load;  // true: a file of this store, as saved
};

const Store kStores[] = {
    {"Settings.xml",
     [](const QString& path) {
         SettingsRecord record;
         record.volumeSound = 37;
         return SaveSettings(path, record);
     },
     [](const QString& path) {
         SettingsRecord record;
         return LoadSettings(path, record) && record.volumeSound == 37;
     }},
    {"Favorites.xml",
     [](const QString& path) {
         FavoritesLists lists;
         lists.names.append(QStringLiteral("saved"));
         lists.codes.append(65549);
         lists.icons.append(1);
         return SaveFavorites(path, lists);
     },
     [](const QString& path) {
         FavoritesLists lists;
         return LoadFavorites(path, lists) && lists.size() == 1;
     }},
    {"Options.xml",
     [](const QString& path) {
         Options options;
         options.Set(kChannelWindowTab, 1);
         return SaveOptions(path, options);
     },
     [](const QString& path) {
         Options options;
         return LoadOptions(path, options) && options.Get(kChannelWindowTab) == 1;
     }},
    {"StreamCheck.xml",
     [](const QString& path) {
         StreamCheckResults results;
         results.checkedAt = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
         results.outcomes[65549] = {Verdict::HttpError, QStringLiteral("HTTP 404")};
         return SaveStreamCheck(path, results);
     },
     [](const QString& path) {
         StreamCheckResults results;
         return LoadStreamCheck(path, results) && results.outcomes.size() == 1;
     }},
};

enum class Target { Missing, Empty, Ours, AnotherFile, Pipe, Folder, LinkLoop };

struct LinkCase {
    const char* name;
    Target target;
    bool writtenThrough;  // the save lands in the target; else the link is set aside
};

const LinkCase kCases[] = {
    {"missing", Target::Missing, true},
    {"empty", Target::Empty, true},
    {"ours", Target::Ours, true},
    {"another file of the user's", Target::AnotherFile, false},
    {"a pipe (as a device would be)", Target::Pipe, false},
    {"a folder", Target::Folder, false},
    {"a loop of links", Target::LinkLoop, false},
};

bool IsLinkTo(const QString& path, const QString& target)
{
    return QFileInfo(path).isSymLink() && QFileInfo(path).symLinkTarget() == QFileInfo(target).absoluteFilePath();
}

// The link once displaced what it pointed to: the target was renamed to
// .unreadable and the program's XML written in its place (a system file, a
// device), or, for StreamCheck.xml, simply overwritten.
TEST(LinkTargetsTest, ALinkDisplacedWhatItPointsTo)
{
    for (const Store& store : kStores) {
        for (const LinkCase& row : kCases) {
            SCOPED_TRACE(std::string(store.fileName) + ", " + row.name);
            QTemporaryDir root;
            ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Vantelo")));
            const QString path = root.filePath(QStringLiteral("Vantelo/") + QString::fromLatin1(store.fileName));
            const QString target = root.filePath(QStringLiteral("elsewhere"));
            const QByteArray userText = "the user's own words\n";
            switch (row.target) {
            case Target::Missing: break;
            case Target::Empty: WriteBytes(target, QByteArray()); break;
            case Target::Ours: ASSERT_TRUE(store.save(target)); break;
            case Target::AnotherFile: WriteBytes(target, userText); break;
            case Target::Pipe: ASSERT_EQ(mkfifo(QFile::encodeName(target).constData(), 0600), 0); break;
            case Target::Folder: ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside"))); break;
            case Target::LinkLoop:
                ASSERT_EQ(symlink(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()), 0);
                break;
            }
            ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);

            ASSERT_TRUE(store.save(path));

            EXPECT_TRUE(store.load(path));
            if (row.writtenThrough) {
                EXPECT_TRUE(IsLinkTo(path, target));
                EXPECT_TRUE(store.load(target));
                EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".unreadable")));
                continue;
            }
            // The target exactly as it was, the link aside, a plain file in its place.
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_TRUE(IsLinkTo(path + QStringLiteral(".unreadable"), target));
            EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".unreadable")));
            switch (row.target) {
            case Target::AnotherFile: EXPECT_EQ(ReadBytes(target), userText); break;
            case Target::Pipe: EXPECT_TRUE(QFileInfo::exists(target) && !QFileInfo(target).isFile()); break;
            case Target::Folder: EXPECT_TRUE(QFileInfo(target + QStringLiteral("/inside")).isDir()); break;
            case Target::LinkLoop: EXPECT_TRUE(QFileInfo(target).isSymLink()); break;
            default: break;
            }
        }
    }
}

// Without a link, what is at the name and is no file is never read (a pipe
// would block the save for ever), only set aside.
TEST(LinkTargetsTest, APipeOrFolderAtTheNameIsSetAsideUnread)
{
    for (const Store& store : kStores) {
        SCOPED_TRACE(store.fileName);
        QTemporaryDir root;
        const QString pipe = root.filePath(QString::fromLatin1(store.fileName));
        ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        ASSERT_TRUE(store.save(pipe));
        EXPECT_TRUE(store.load(pipe));
        EXPECT_TRUE(QFileInfo::exists(pipe + QStringLiteral(".unreadable")));
    }
}

}  // namespace
}  // namespace vantelo
