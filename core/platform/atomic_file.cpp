// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtGlobal>

namespace vantelo {
namespace {

// umask() can only be read by changing it, which would race with any other
// thread creating a file meanwhile; Linux shows it in /proc instead.
mode_t CurrentUmask()
{
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr)
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// A replaced file keeps the permissions the user gave it; a new one (also one
// that takes the place of a link set aside) gets 0644, narrowed by the umask
// as fopen() would narrow it.
mode_t ModeForTarget(const QByteArray& target, AtomicFileWriter::Links links)
{
    struct stat existing {};
    if (links == AtomicFileWriter::Links::Follow && stat(target.constData(), &existing) == 0)
        return existing.st_mode & 0777;
    return 0644 & ~CurrentUmask();
}

bool IsLink(const QByteArray& path)
{
    struct stat status {};
    return lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// Makes the rename itself survive a power cut. Some file systems cannot sync a
// folder; the file is already replaced then, so a failure here is not reported.
void SyncFolder(const QByteArray& folder)
{
    const int descriptor = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

// Whether the file a link leads to may be written: it is missing, empty, or a
// regular file of ours. Anything else (another file of the user's, a device, a
// folder, a loop of links) is not the program's to touch, and is never read.
bool LinkLeadsToOurFile(const QString& path, const std::function<bool(const QString&)>& canRead)
{
    const QString file = FollowLinks(path);
    struct stat target {};
    if (stat(QFile::encodeName(file).constData(), &target) != 0)
        return errno == ENOENT;
    return S_ISREG(target.st_mode) && (target.st_size == 0 || canRead(file));
}

// True when nothing at path needs keeping or it was moved aside. A link that
// does not lead to a file of ours is moved aside itself.
bool SetAsideIfUnreadable(const QString& path, const std::function<bool(const QString&)>& canRead, bool replaceLink)
{
    if (replaceLink) {
        const QByteArray link = QFile::encodeName(path);
        return std::rename(link.constData(), (link + kUnreadableSuffix.toLatin1()).constData()) == 0;
    }
    const QByteArray file = QFile::encodeName(FollowLinks(path));
    const QByteArray aside = file + kUnreadableSuffix.toLatin1();
    struct stat existing {};
    if (lstat(file.constData(), &existing) != 0)
        return errno == ENOENT;
    // A regular file is read first; a folder, a device or a pipe is only ever
    // set aside.
    if (S_ISREG(existing.st_mode) && canRead(path))
        return true;
    return std::rename(file.constData(), aside.constData()) == 0;
}

// Past this many links in a row the path is a loop; it is then written as it
// stands, and the rename replaces the last link it reached.
constexpr int kMaxLinksFollowed = 40;

// The temporary files of a target are "<folder>/.<name>.saving-" and six
// letters or digits from mkostemp().
QByteArray TemporaryPrefix(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return '.' + target.mid(slash + 1) + QByteArrayLiteral(".saving-");
}

constexpr int kTemporarySuffixLength = 6;

// A save that was killed leaves its temporary file behind. One that has not
// changed for a minute belongs to no save still running (a save takes a few
// milliseconds, and another instance of the program may be saving right now).
constexpr time_t kAbandonedAfterSeconds = 60;

void RemoveAbandonedTemporaries(const QByteArray& target)
{
    DIR* folder = opendir(FolderOf(target).constData());
    if (folder == nullptr)
        return;
    const QByteArray prefix = TemporaryPrefix(target);
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name.size() != prefix.size() + kTemporarySuffixLength || !name.startsWith(prefix))
            continue;
        struct stat info {};
        if (fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > kAbandonedAfterSeconds)
            unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
}

}  // namespace

QString FollowLinks(const QString& path)
{
    QByteArray current = QFile::encodeName(path);
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        struct stat info {};
        if (lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        QByteArray target(static_cast<qsizetype>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = readlink(current.constData(), target.data(), static_cast<std::size_t>(target.size()));
        if (length <= 0 || length >= target.size())
            break;
        target.truncate(length);
        current = target.startsWith('/') ? target : FolderOf(current) + '/' + target;
    }
    return QFile::decodeName(current);
}

QString UnreadableCopyPath(const QString& path, const std::function<bool(const QString&)>& canRead)
{
    if (IsLink(QFile::encodeName(path)) && !LinkLeadsToOurFile(path, canRead))
        return path + kUnreadableSuffix;
    return FollowLinks(path) + kUnreadableSuffix;
}

AtomicFileWriter::AtomicFileWriter(const QString& targetPath, Links links)
    : m_target(QFile::encodeName(links == Links::Follow ? FollowLinks(targetPath) : targetPath))
{
    RemoveAbandonedTemporaries(m_target);
    // Same folder as the target, so that rename() never crosses file systems.
    const qsizetype slash = m_target.lastIndexOf('/');
    QByteArray pattern = m_target.left(slash + 1) + TemporaryPrefix(m_target) + QByteArrayLiteral("XXXXXX");
    const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        Fail("create");
        return;
    }
    m_temporary = pattern;
    // mkostemp() creates the file for its owner only; a failure to widen that
    // (on a file system without permissions) costs nothing but the mode.
    (void)fchmod(descriptor, ModeForTarget(m_target, links));
    m_file = fdopen(descriptor, "wb");
    if (m_file == nullptr) {
        const int error = errno;
        close(descriptor);
        errno = error;
        Fail("open");
    }
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Finish()
{
    if (m_file == nullptr)
        return !m_temporary.isEmpty();  // finished before, or failed
    // A full disk often shows only now, when the buffered content is written.
    if (std::fflush(m_file) != 0 || std::ferror(m_file) != 0)
        return Fail("write");
    if (fsync(fileno(m_file)) != 0)
        return Fail("sync");
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (closed != 0)
        return Fail("close");
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (!Finish())
        return false;
    if (std::rename(m_temporary.constData(), m_target.constData()) != 0)
        return Fail("replace");
    m_temporary.clear();
    SyncFolder(FolderOf(m_target));
    return true;
}

bool AtomicFileWriter::Fail(const char* step)
{
    const int error = errno;
    m_errorText = QString::fromLatin1(step) + QStringLiteral(" ") + QFile::decodeName(m_target) + QStringLiteral(": ") +
                  QString::fromLocal8Bit(std::strerror(error));
    Discard();
    return false;
}

void AtomicFileWriter::Discard()
{
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporary.isEmpty()) {
        unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

namespace {
std::function<void(SaveMoment)>& SaveMomentObserver()
{
    static std::function<void(SaveMoment)> observer;
    return observer;
}

void Reached(SaveMoment moment)
{
    if (SaveMomentObserver())
        SaveMomentObserver()(moment);
}
}  // namespace

void SetSaveMomentObserver(std::function<void(SaveMoment)> observer) { SaveMomentObserver() = std::move(observer); }

bool ReplaceFileKeepingUnreadable(const QString& path, const std::function<bool(std::FILE*)>& write,
                                  const std::function<bool(const QString&)>& canRead)
{
    const bool replaceLink = IsLink(QFile::encodeName(path)) && !LinkLeadsToOurFile(path, canRead);
    AtomicFileWriter writer(path, replaceLink ? AtomicFileWriter::Links::Replace : AtomicFileWriter::Links::Follow);
    const auto warn = [&path, &writer] {
        const QString reason = writer.errorText().isEmpty() ? QStringLiteral("write failed") : writer.errorText();
        qWarning("Cannot save %s: %s", qPrintable(path), qPrintable(reason));
    };
    // The old file is only looked at once the new content is safely on disk, so
    // a failed write leaves both it and any earlier .unreadable file as they were.
    if (writer.file() == nullptr || !write(writer.file()) || !writer.Finish()) {
        warn();
        return false;
    }
    Reached(SaveMoment::ContentOnDisk);
    if (!SetAsideIfUnreadable(path, canRead, replaceLink)) {
        const int error = errno;
        qWarning("Cannot set aside the unreadable %s: %s", qPrintable(path), std::strerror(error));
        return false;
    }
    Reached(SaveMoment::OldFileChecked);
    if (!writer.Commit()) {
        warn();
        return false;
    }
    Reached(SaveMoment::Replaced);
    return true;
}

}  // namespace vantelo
