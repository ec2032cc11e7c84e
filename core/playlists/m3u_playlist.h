// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QByteArrayView>
#include <QString>
#include <QUrl>

namespace vantelo {

// A user's own M3U or M3U8 playlist of channels, read the way IPTV players
// read it. Whatever it holds, the result is defined and bounded: entries
// beyond kMaxM3uEntries are left out (and counted as such), lines beyond
// kMaxM3uLineBytes are skipped, texts are made one line and cut, and only
// addresses the engine may be handed are kept: http and https, and for a
// playlist that is a local file, local media files beside or under it or
// named by an absolute path.
inline constexpr int kMaxM3uEntries = 100000;
inline constexpr qsizetype kMaxM3uLineBytes = 64 * 1024;
inline constexpr qsizetype kMaxM3uTextLength = 200;      // a name or a group
inline constexpr qsizetype kMaxM3uHeaderLength = 1024;   // a referrer or a user agent
inline constexpr qsizetype kMaxM3uAddressLength = 4096;

struct M3uEntry {
    QString name{};   // from #EXTINF, else its tvg-name, else the last part of the address
    QString group{};  // its group-title, else the #EXTGRP before it; empty when none
    QString tvgId{};
    QString address{};  // http or https, or a local file as a file: address
    // Given to the engine for this channel alone (#EXTVLCOPT).
    QString referrer{};
    QString userAgent{};

    bool operator==(const M3uEntry&) const = default;
};

struct M3uPlaylist {
    QString title;  // from #PLAYLIST; empty when none
    std::vector<M3uEntry> entries;
    int entriesLeftOut = 0;  // beyond kMaxM3uEntries
    int addressesRefused = 0;  // of a scheme or kind that is never played
    // The file is itself an HLS playlist (a master or media playlist): it is
    // one channel, played at its own address, not a list of channels.
    bool isHlsStream = false;
};

// Reads text (UTF-8, with or without a byte-order mark, LF or CR LF) from the
// playlist at source, a http(s) address or a local file's file: address,
// against which relative addresses are resolved.
M3uPlaylist ParseM3uPlaylist(QByteArrayView text, const QUrl& source);

}  // namespace vantelo
