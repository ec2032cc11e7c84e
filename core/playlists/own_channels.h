// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QString>

#include "core/catalogue/channel_code.h"
#include "core/playlists/m3u_playlist.h"
#include "core/playlists/opened_playlists_store.h"

namespace vantelo {

// Why a playlist's channels are not those of its source as it is now.
enum class PlaylistProblem {
    None,
    Missing,         // no file at its path
    NotAFile,        // a folder, a pipe or a device where the file was
    Unreadable,      // the file could not be read
    NoAnswer,        // the server did not answer, or answered with an error
    TooLarge,        // more than the bound of a playlist
    NoChannels,      // it holds no channel that can be played
    NotAnAddress,    // neither a file nor an http or https address
    TooMany,         // as many playlists are open as may be
};

// One playlist the user opened, as this run has it.
struct OwnPlaylist {
    OpenedPlaylist opened;
    M3uPlaylist content;  // its channels; none until it has been read once
    PlaylistProblem problem = PlaylistProblem::None;  // of the last reading
    // When the channels shown were read: now, or the time of the last good
    // copy kept when the source cannot be read now. Invalid when never read.
    QDateTime readAt;
    bool cut = false;  // the source was larger than the bound; the rest was not read
};

// The user's own playlists in the order they were opened, and the codes of
// their channels (own_channel_code.h).
class OwnChannels {
public:
    const std::vector<OwnPlaylist>& playlists() const { return m_playlists; }
    bool empty() const { return m_playlists.empty(); }

    // The entry a code names; nullptr for any other code.
    const M3uEntry* Find(ChannelCode code) const;
    // The playlist a code belongs to; nullptr for any other code.
    const OwnPlaylist* PlaylistOf(ChannelCode code) const;
    // The place of the playlist of that source; -1 when it is not open.
    int IndexOf(const QString& source) const;

    // What outlives a code: a key made of the channel's playlist source and
    // its address (16 hexadecimal digits); empty for a code naming none.
    QString KeyOf(ChannelCode code) const;
    // Every channel's code by its key; the first of two alike. Made when
    // first asked after a change, then kept: a playlist may have 100,000.
    const QHash<QString, ChannelCode>& CodesByKey() const;

    // Adds a playlist, or renews the one of the same source in its place.
    // Returns its place; -1 when kMaxOpenedPlaylists are open already.
    int Put(OwnPlaylist playlist);
    void Remove(int index);

    // What Playlists.xml keeps of them.
    std::vector<OpenedPlaylist> Opened() const;

private:
    std::vector<OwnPlaylist> m_playlists;
    mutable std::optional<QHash<QString, ChannelCode>> m_codesByKey;
};

}  // namespace vantelo
