// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/playlists/playlist_file.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "core/platform/atomic_file.h"
#include "core/platform/bounded_file.h"

namespace vantelo {

PlaylistBytes ReadPlaylistFile(const QString& path)
{
    PlaylistBytes read;
    const UniqueFd file = OpenForReading(path);
    if (!file.valid()) {
        read.problem = errno == ENOENT || errno == ENOTDIR ? PlaylistProblem::Missing : PlaylistProblem::Unreadable;
        return read;
    }
    struct stat status {};
    if (fstat(file.get(), &status) != 0) {
        read.problem = PlaylistProblem::Unreadable;
        return read;
    }
    if (!S_ISREG(status.st_mode)) {
        read.problem = PlaylistProblem::NotAFile;
        return read;
    }
    read.modifiedAt = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec, Qt::UTC);
    // One byte past the bound tells a file cut there from one that ends there.
    const qint64 wanted = std::min<qint64>(status.st_size, kMaxPlaylistSourceBytes) + 1;
    read.bytes.resize(wanted);
    qint64 got = 0;
    while (got < wanted) {
        const ssize_t chunk = ::read(file.get(), read.bytes.data() + got, static_cast<size_t>(wanted - got));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk < 0) {
            read.bytes.clear();
            read.problem = PlaylistProblem::Unreadable;
            return read;
        }
        if (chunk == 0)
            break;
        got += chunk;
    }
    read.bytes.truncate(got);
    if (read.bytes.size() > kMaxPlaylistSourceBytes) {
        read.bytes = WholeLines(read.bytes.left(kMaxPlaylistSourceBytes));
        read.cut = true;
    }
    return read;
}

QByteArray WholeLines(const QByteArray& bytes)
{
    const qsizetype lastBreak = bytes.lastIndexOf('\n');
    return lastBreak < 0 ? QByteArray() : bytes.left(lastBreak + 1);
}

QString PlaylistCopyPath(const QString& cacheFolder, const QString& source)
{
    // Named by the source's hash: an address may hold any character.
    const QByteArray hash = QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return cacheFolder + QStringLiteral("/playlists/") + QString::fromLatin1(hash) + QStringLiteral(".m3u");
}

bool KeepPlaylistCopy(const QString& cacheFolder, const QString& source, const QByteArray& bytes)
{
    const QString path = PlaylistCopyPath(cacheFolder, source);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    AtomicFileWriter writer(path, AtomicFileWriter::Links::Replace);
    if (writer.file() == nullptr)
        return false;
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), writer.file()) !=
        static_cast<size_t>(bytes.size()))
        return false;
    return writer.Commit();
}

}  // namespace vantelo
