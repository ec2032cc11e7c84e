// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/playlists/own_channels.h"

namespace vantelo {

// The most of a playlist that is read, from a file or a server: room for the
// most entries a playlist may have, with long addresses. Of a larger one the
// lines up to the bound are read and the rest is left out.
inline constexpr qint64 kMaxPlaylistSourceBytes = 32 * 1024 * 1024;

struct PlaylistBytes {
    QByteArray bytes;
    PlaylistProblem problem = PlaylistProblem::None;
    bool cut = false;  // larger than the bound: only its lines up to it
    QDateTime modifiedAt;
};

// Reads a playlist file without ever waiting on it (a pipe, a device or a
// folder at its path is refused unread) and without reading beyond the bound.
PlaylistBytes ReadPlaylistFile(const QString& path);

// The lines of bytes up to the last line break: what is left of a source
// cut at the bound, without the half line the cut made.
QByteArray WholeLines(const QByteArray& bytes);

// The last good copy of a playlist given by address (or of a file) is kept
// in the cache folder, for a start at which its source cannot be read.
QString PlaylistCopyPath(const QString& cacheFolder, const QString& source);
bool KeepPlaylistCopy(const QString& cacheFolder, const QString& source, const QByteArray& bytes);

}  // namespace vantelo
