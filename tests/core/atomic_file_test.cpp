// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "core/app/settings_store.h"
#include "core/browser/favorites_store.h"
#include "core/platform/atomic_file.h"
#include "support/file_bytes.h"

namespace vantelo {
namespace {

using test::ReadBytes;

void WriteBytes(const QString& path, const QByteArray& content)
{
    ASSERT_TRUE(test::WriteBytes(path, content));
}

// Everything in a folder, hidden files included, so a left-over temporary file shows.
QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t ModeOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(umask(mask)) {}
    ~ScopedUmask() { umask(m_old); }

private:
    mode_t m_old;
};

TEST(AtomicFileWriterTest, ReplacesTheTargetOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Favorites.xml"));
    WriteBytes(target, "old");

    AtomicFileWriter writer(target);
    ASSERT_NE(writer.file(), nullptr);
    std::fputs("new content", writer.file());
    // The content goes to a hidden file beside the target, so that rename() works.
    const QStringList whileWriting = FolderEntries(dir.path());
    ASSERT_EQ(whileWriting.size(), 2) << whileWriting.join(u' ').toStdString();
    EXPECT_TRUE(whileWriting.at(0).startsWith(QStringLiteral(".Favorites.xml.saving-")));
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(ReadBytes(target), QByteArray("old"));

    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(ReadBytes(target), QByteArray("new content"));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("Favorites.xml")});
    EXPECT_TRUE(writer.errorText().isEmpty());
}

TEST(AtomicFileWriterTest, WithoutCommitTheTargetStaysAndNothingIsLeft)
{
    for (const bool finished : {false, true}) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Settings.xml"));
        WriteBytes(target, "old");
        {
            AtomicFileWriter writer(target);
            ASSERT_NE(writer.file(), nullptr);
            std::fputs("half", writer.file());
            if (finished) {
                ASSERT_TRUE(writer.Finish());
            }
        }
        EXPECT_EQ(ReadBytes(target), QByteArray("old")) << finished;
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("Settings.xml")}) << finished;
    }
}

TEST(AtomicFileWriterTest, RemovesOnlyTheTemporariesOfKilledSaves)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Settings.xml"));
    const auto write = [&dir](const char* name, time_t age) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        WriteBytes(path, "left");
        const timespec when[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when, 0), 0);
    };
    write(".Settings.xml.saving-aB3dE9", 120);  // a save killed two minutes ago
    write(".Settings.xml.saving-Zz0000", 0);    // another instance saving right now
    write(".Favorites.xml.saving-aB3dE9", 120);  // another file's: its own save cleans it
    write(".Settings.xml.backup", 120);          // the user's own
    write(".Settings.xml.saving-toolong", 120);

    AtomicFileWriter writer(target);
    ASSERT_NE(writer.file(), nullptr);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(FolderEntries(dir.path()),
              (QStringList{QStringLiteral(".Favorites.xml.saving-aB3dE9"), QStringLiteral(".Settings.xml.backup"),
                           QStringLiteral(".Settings.xml.saving-Zz0000"),
                           QStringLiteral(".Settings.xml.saving-toolong"), QStringLiteral("Settings.xml")}));
}

TEST(AtomicFileWriterTest, FailuresAreReportedAndCleanedUp)
{
    QTemporaryDir dir;
    // No folder: nothing can be created.
    AtomicFileWriter noFolder(dir.filePath(QStringLiteral("missing/Settings.xml")));
    EXPECT_EQ(noFolder.file(), nullptr);
    EXPECT_FALSE(noFolder.Finish());
    EXPECT_FALSE(noFolder.Commit());
    EXPECT_TRUE(noFolder.errorText().contains(QStringLiteral("missing/Settings.xml")))
        << noFolder.errorText().toStdString();
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());

    // The rename fails when the target is a folder that is not empty.
    const QString target = dir.filePath(QStringLiteral("Busy"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    AtomicFileWriter writer(target);
    ASSERT_NE(writer.file(), nullptr);
    std::fputs("content", writer.file());
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(writer.errorText().isEmpty());
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QStringLiteral("Busy")});
    EXPECT_EQ(FolderEntries(target), QStringList{QStringLiteral("inside")});
}

TEST(AtomicFileWriterTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    const auto commitNew = [](const QString& target) {
        AtomicFileWriter writer(target);
        return writer.file() != nullptr && writer.Commit();
    };
    QTemporaryDir dir;
    const struct {
        mode_t umask;
        mode_t expected;
    } fresh[] = {{022, 0644}, {077, 0600}, {0, 0644}, {027, 0640}};
    for (const auto& row : fresh) {
        ScopedUmask mask(row.umask);
        const QString target = dir.filePath(QStringLiteral("new%1").arg(row.umask, 0, 8));
        ASSERT_TRUE(commitNew(target));
        EXPECT_EQ(ModeOf(target), row.expected) << std::oct << row.umask;
    }

    ScopedUmask mask(022);
    for (const mode_t kept : {mode_t(0600), mode_t(0664)}) {
        const QString target = dir.filePath(QStringLiteral("kept%1").arg(kept, 0, 8));
        WriteBytes(target, "old");
        ASSERT_EQ(chmod(QFile::encodeName(target).constData(), kept), 0);
        ASSERT_TRUE(commitNew(target));
        EXPECT_EQ(ModeOf(target), kept) << std::oct << kept;
    }
}

// The two stores, each saving something other than the defaults.
struct Store {
    const char* name;
    const char* fileName;
    std::function<bool(const QString&)> save;
    std::function<bool(const QString&)> load;
    std::vector<QByteArray> unreadable;  // old files its reader rejects
};

// Names the store, not its bytes, wherever Google Test shows the parameter.
void PrintTo(const Store& store, std::ostream* out) { *out << store.name; }

const std::vector<QByteArray> kNeverReadable = {QByteArray(), "not xml", "<Root><Open name='mine'>\n", "<a></b>"};

Store SettingsStore()
{
    std::vector<QByteArray> unreadable = kNeverReadable;
    unreadable.push_back("<Settings><Language name='mine'/><MainWindowPos/></Settings>");  // too few elements
    return {"settings", "Settings.xml",
            [](const QString& path) {
                SettingsRecord record;
                record.volumeSound = 37;
                return SaveSettings(path, record);
            },
            [](const QString& path) {
                SettingsRecord record;
                return LoadSettings(path, record) && record.volumeSound == 37;
            },
            unreadable};
}

Store FavoritesStore()
{
    return {"favorites", "Favorites.xml",
            [](const QString& path) {
                FavoritesLists lists;
                lists.names.append(QStringLiteral("saved"));
                lists.codes.append(65549);
                lists.icons.append(1);
                return SaveFavorites(path, lists);
            },
            [](const QString& path) {
                FavoritesLists lists;
                return LoadFavorites(path, lists) && lists.size() == 1 && lists.names.at(0) == QStringLiteral("saved");
            },
            kNeverReadable};
}

const auto kStores = testing::Values(SettingsStore(), FavoritesStore());

class StoreSaveTest : public testing::TestWithParam<Store> {};

TEST_P(StoreSaveTest, AnUnreadableOldFileIsKeptAside)
{
    const Store& store = GetParam();
    for (const QByteArray& old : store.unreadable) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(store.fileName));
        WriteBytes(path, old);
        WriteBytes(path + kUnreadableSuffix, "an older unreadable file");

        ASSERT_TRUE(store.save(path)) << old.constData();

        EXPECT_EQ(ReadBytes(path + kUnreadableSuffix), old);
        EXPECT_TRUE(store.load(path)) << old.constData();
        EXPECT_EQ(FolderEntries(dir.path()), QStringList({QString::fromLatin1(store.fileName),
                                                          QString::fromLatin1(store.fileName) + kUnreadableSuffix}));
    }
}

TEST_P(StoreSaveTest, AReadableOldFileIsSimplyReplaced)
{
    const Store& store = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(store.fileName));
    ASSERT_TRUE(store.save(path));  // no old file
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QString::fromLatin1(store.fileName)});

    WriteBytes(path, ReadBytes(path).replace("\n", "\r\n"));  // still readable
    ASSERT_TRUE(store.save(path));
    EXPECT_TRUE(store.load(path));
    EXPECT_FALSE(ReadBytes(path).contains('\r'));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QString::fromLatin1(store.fileName)});

    // An .unreadable file from an earlier save is the user's to remove.
    WriteBytes(path + kUnreadableSuffix, "earlier");
    ASSERT_TRUE(store.save(path));
    EXPECT_EQ(ReadBytes(path + kUnreadableSuffix), QByteArray("earlier"));
}

bool IsLink(const QString& path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Settings.xml or Favorites.xml kept elsewhere through a symbolic link, as
// dot-file folders do, was once replaced by a plain file at the first save:
// the link was gone and the file it led to kept the old values.
TEST_P(StoreSaveTest, SaveReplacedTheLinkInsteadOfTheFileItLeadsTo)
{
    const Store& store = GetParam();
    const QString name = QString::fromLatin1(store.fileName);
    struct LinkCase {
        const char* what;
        QStringList links;  // each link's text, from the one in the app-data folder on
        QString file;       // where the save must land, relative to the root
        bool fileExists;
    };
    const LinkCase cases[] = {
        {"absolute link", {QStringLiteral("ROOT/dotfiles/") + name}, QStringLiteral("dotfiles/") + name, true},
        {"relative link", {QStringLiteral("../dotfiles/") + name}, QStringLiteral("dotfiles/") + name, true},
        {"link to a link", {QStringLiteral("../links/") + name, QStringLiteral("../dotfiles/") + name},
         QStringLiteral("dotfiles/") + name, true},
        {"link to a file not made yet", {QStringLiteral("../dotfiles/new.xml")}, QStringLiteral("dotfiles/new.xml"),
         false},
    };
    for (const LinkCase& row : cases) {
        SCOPED_TRACE(row.what);
        QTemporaryDir root;
        for (const char* folder : {"Vantelo", "links", "dotfiles"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        const QString file = root.filePath(row.file);
        // A file of the store's own, as a dot-file folder keeps it; an older
        // copy, so that the save must land in it to be read back.
        const QByteArray older = "<!-- older -->";
        if (row.fileExists) {
            ASSERT_TRUE(store.save(file));
            WriteBytes(file, ReadBytes(file) + older);
        }
        const QString path = root.filePath(QStringLiteral("Vantelo/") + name);
        QString link = path;
        for (QString text : row.links) {
            text.replace(QStringLiteral("ROOT"), root.path());
            ASSERT_EQ(symlink(QFile::encodeName(text).constData(), QFile::encodeName(link).constData()), 0);
            link = root.filePath(QStringLiteral("links/") + name);
        }

        ASSERT_TRUE(store.save(path));

        EXPECT_TRUE(IsLink(path));
        EXPECT_TRUE(store.load(file));
        EXPECT_TRUE(store.load(path));
        for (const char* folder : {"Vantelo", "links", "dotfiles"})
            EXPECT_EQ(FolderEntries(root.filePath(QString::fromLatin1(folder))).filter(QStringLiteral(".saving-")),
                      QStringList());
        EXPECT_FALSE(ReadBytes(file).contains(older));
        EXPECT_FALSE(QFileInfo::exists(file + kUnreadableSuffix));
        EXPECT_FALSE(QFileInfo::exists(path + kUnreadableSuffix));
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreSaveTest, kStores,
                         [](const testing::TestParamInfo<Store>& row) { return std::string(row.param.name); });

// Ways a save can fail to write its new file.
enum class Failure { MissingFolder, ReadOnlyFolder, FullDisk };

const char* const kFailureNames[] = {"missing_folder", "read_only_folder", "full_disk"};

void PrintTo(Failure failure, std::ostream* out) { *out << kFailureNames[static_cast<int>(failure)]; }

// Runs the save in a child process, after `prepare` has set the child up as
// the failure needs; 2 from `prepare` means it could not. Returns what the
// save returned.
template <typename Prepare>
bool SaveInChild(const Store& store, const QString& path, Prepare prepare)
{
    const pid_t child = fork();
    if (child == 0) {
        if (!prepare())
            _exit(2);
        _exit(store.save(path) ? 1 : 0);
    }
    EXPECT_GT(child, 0) << "fork failed";
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(WEXITSTATUS(status), 2) << "the child could not be set up for the failure";
    return WEXITSTATUS(status) == 1;
}

// A file size limit below the size of the new file stops the save as a full
// disk would.
bool SaveOnFullDisk(const Store& store, const QString& path)
{
    return SaveInChild(store, path, [] {
        signal(SIGXFSZ, SIG_IGN);  // so that writes fail with EFBIG instead of killing the child
        const rlimit limit{32, 32};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
}

// Permissions do not bind root, as whom CI runs: there the save runs as the
// user nobody, whom the folder's mode does bind.
bool SaveInReadOnlyFolder(const Store& store, const QString& path)
{
    return SaveInChild(store, path, [] {
        constexpr uid_t kNobody = 65534;
        if (geteuid() != 0)
            return true;
        return setgid(kNobody) == 0 && setuid(kNobody) == 0;
    });
}

using FailedSaveCase = std::tuple<Store, Failure>;

class FailedSaveTest : public testing::TestWithParam<FailedSaveCase> {};

TEST_P(FailedSaveTest, ReturnsFalseAndChangesNothing)
{
    const auto& [store, failure] = GetParam();
    QTemporaryDir dir;
    const QString fileName = QString::fromLatin1(store.fileName);

    if (failure == Failure::MissingFolder) {
        EXPECT_FALSE(store.save(dir.filePath(QStringLiteral("missing/")) + fileName));
        EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
        return;
    }

    // An unreadable old file is the hardest case: a save that set it aside before
    // knowing that the new file was written would leave the user with no file.
    const QString path = dir.filePath(fileName);
    const QByteArray old = "<" + QByteArray(store.fileName) + "> hand-edited, not closed";
    WriteBytes(path, old);
    WriteBytes(path + kUnreadableSuffix, "an older unreadable file");

    bool saved = false;
    if (failure == Failure::ReadOnlyFolder) {
        const QByteArray folder = QFile::encodeName(dir.path());
        ASSERT_EQ(chmod(folder.constData(), 0555), 0);
        saved = SaveInReadOnlyFolder(store, path);
        chmod(folder.constData(), 0755);
    } else {
        saved = SaveOnFullDisk(store, path);
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(ReadBytes(path + kUnreadableSuffix), QByteArray("an older unreadable file"));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({fileName, fileName + kUnreadableSuffix}));
}

std::string FailedSaveName(const testing::TestParamInfo<FailedSaveCase>& row)
{
    return std::string(std::get<0>(row.param).name) + "_" + kFailureNames[static_cast<int>(std::get<1>(row.param))];
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSaveTest,
                         testing::Combine(kStores, testing::Values(Failure::MissingFolder, Failure::ReadOnlyFolder,
                                                                   Failure::FullDisk)),
                         FailedSaveName);

}  // namespace
}  // namespace vantelo
