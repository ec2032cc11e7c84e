// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QDateTime>
#include <QString>

namespace vantelo {

// The playlists the user opened, in the app-data folder beside Settings.xml
// and Favorites.xml:
//
//   <Playlists>
//       <Playlist source="file:///home/viewer/tv/list.m3u" title="My provider"
//                 opened="2026-12-13T17:00:00Z" />
//   </Playlists>
//
// A source is a local file's file: address or an http(s) address.
inline const QString kOpenedPlaylistsFileName = QStringLiteral("Playlists.xml");

struct OpenedPlaylist {
    QString source;
    QString title;  // the playlist's own, or its file's name
    QDateTime openedAt;

    bool operator==(const OpenedPlaylist&) const = default;
};

// A hostile file with more is refused rather than read into memory.
inline constexpr int kMaxOpenedPlaylists = 100;
inline constexpr qsizetype kMaxOpenedPlaylistSourceUnits = 4096;
inline constexpr qsizetype kMaxOpenedPlaylistTitleUnits = 200;
// Room for every element with its texts all characters that XML escapes
// ("&amp;", five bytes each), so that every file written can be read back.
inline constexpr qint64 kMaxOpenedPlaylistsFileBytes =
    1024 + kMaxOpenedPlaylists * (128 + 6 * (kMaxOpenedPlaylistSourceUnits + kMaxOpenedPlaylistTitleUnits));

// Reads the file into playlists, in its order. False, with playlists left
// empty, when it is missing, beyond its bounds, does not parse or holds more
// than kMaxOpenedPlaylists. A Playlist element whose source is no local file
// or web address is skipped, and so is a second one of the same source;
// titles are cut to their bound; a missing or broken time reads as invalid.
bool LoadOpenedPlaylists(const QString& path, std::vector<OpenedPlaylist>& playlists);

// Writes the file anew through a temporary file and a rename; an old file
// that could not be read is kept aside as Playlists.xml.unreadable.
bool SaveOpenedPlaylists(const QString& path, const std::vector<OpenedPlaylist>& playlists);

// A source the file may hold: a local file's file: address or an http(s)
// address, within its bound.
bool IsPlaylistSource(const QString& source);

}  // namespace vantelo
