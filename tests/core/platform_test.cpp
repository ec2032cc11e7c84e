// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/lang/language_pack.h"
#include "core/platform/app_data_folder.h"
#include "core/platform/runtime_folder.h"
#include "core/platform/text_limits.h"
#include "support/scoped_environment.h"

namespace vantelo {
namespace {

using test::ScopedEnvironment;

TEST(AppDataFolderTest, FollowsXdgConfigHomeAndFallsBackToDotConfig)
{
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/vantelo-config");
        EXPECT_EQ(AppDataFolder(), QStringLiteral("/tmp/vantelo-config/Vantelo"));
    }
    for (const QByteArray& unusable : {QByteArray(), QByteArray("relative/path")}) {
        ScopedEnvironment config("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(AppDataFolder(), QDir::homePath() + QStringLiteral("/.config/Vantelo")) << unusable.constData();
    }
}

// Without XDG_RUNTIME_DIR Qt warned three times in every start. The program
// settles the variable once, as Qt would, and never on a folder not the user's.
TEST(RuntimeFolderTest, QtWarnedThriceWithoutXdgRuntimeDir)
{
    enum class Before { Nothing, PrivateFolder, OpenFolder, LinkToAFolder, File };
    struct Case {
        const char* name;
        Before before;
        bool settled;
    };
    const Case cases[] = {
        {"nothing there: made", Before::Nothing, true},
        {"the user's own folder", Before::PrivateFolder, true},
        {"the user's folder open to others: closed", Before::OpenFolder, true},
        {"a link to a folder: left", Before::LinkToAFolder, false},
        {"a file: left", Before::File, false},
    };
    for (const Case& row : cases) {
        QTemporaryDir temp;
        ScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(temp.path()));
        ScopedEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
        // The folder's name ends in the user's name: learn it from a first settling.
        SettleRuntimeFolder();
        const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        ASSERT_TRUE(folder.startsWith(temp.path() + QStringLiteral("/runtime-"))) << row.name;
        const QByteArray path = QFile::encodeName(folder);
        qunsetenv("XDG_RUNTIME_DIR");
        rmdir(path.constData());
        const QByteArray elsewhere = QFile::encodeName(temp.path() + QStringLiteral("/elsewhere"));
        switch (row.before) {
        case Before::Nothing: break;
        case Before::PrivateFolder: ASSERT_EQ(mkdir(path.constData(), 0700), 0); break;
        case Before::OpenFolder: ASSERT_EQ(mkdir(path.constData(), 0700) | chmod(path.constData(), 0777), 0); break;
        case Before::LinkToAFolder:
            ASSERT_EQ(mkdir(elsewhere.constData(), 0700) | symlink(elsewhere.constData(), path.constData()), 0);
            break;
        case Before::File: ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly)); break;
        }

        SettleRuntimeFolder();
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), row.settled ? folder : QString()) << row.name;
        struct stat status {};
        ASSERT_EQ(lstat(path.constData(), &status), 0) << row.name;
        if (row.settled) {
            EXPECT_TRUE(S_ISDIR(status.st_mode)) << row.name;
            EXPECT_EQ(status.st_mode & 0777, 0700u) << row.name;
        }
    }

    // A variable already set is the user's choice.
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", QByteArray("/run/user/elsewhere"));
    SettleRuntimeFolder();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/elsewhere"));
}

TEST(TextLimitsTest, CutsAtTheLimitButNeverInsideACharacter)
{
    EXPECT_EQ(LimitUtf16(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(LimitUtf16(QStringLiteral("abc"), 4), QStringLiteral("abc"));
    const QString emoji = QString::fromUtf8("ab\xF0\x9F\x93\xBA");  // a, b, then a surrogate pair
    EXPECT_EQ(LimitUtf16(emoji, 3), QStringLiteral("ab"));
    EXPECT_EQ(LimitUtf16(emoji, 4), emoji);

    EXPECT_EQ(ToUtf8Limited(QString::fromUtf8("a\xC3\xA9"), 2), QByteArray("a"));
    EXPECT_EQ(ToUtf8Limited(QString::fromUtf8("a\xC3\xA9"), 3), QByteArray("a\xC3\xA9"));
    EXPECT_EQ(FromUtf8Limited(nullptr, 10), QString());
}

TEST(LanguagePackTest, OnlyPlainFolderNamesAreLanguageNames)
{
    for (const char* good : {"English", "Deutsch", "Fran\xC3\xA7" "ais", "..hidden", "a.b"})
        EXPECT_TRUE(IsPlainFolderName(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", ".", "..", "../English", "English/..", "/etc", "a\\b"})
        EXPECT_FALSE(IsPlainFolderName(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(IsPlainFolderName(QStringLiteral("Eng") + QChar(u'\0') + QStringLiteral("lish")));
}

}  // namespace
}  // namespace vantelo
