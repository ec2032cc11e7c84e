// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/catalogue/channel_code.h"
#include "core/playlists/m3u_playlist.h"
#include "core/playlists/opened_playlists_store.h"

namespace vantelo {

// The channels of the user's own playlists travel through the windows as
// channel codes too, so that the tree, the player and zapping treat them as
// the catalogue's. Their table half has its top bit set, which no catalogue
// table has: every catalogue-only path (Favorites.xml, the names and
// addresses of the catalogue) refuses them as naming no channel. The rest of
// the table half holds the playlist's place (7 bits) and the entry's high
// bits; the index half the entry's low 16 bits. Codes are given anew each run
// and whenever a playlist is removed, so they are never written to a file.
constexpr ChannelCode kOwnChannelFlag = 0x8000u;

constexpr ChannelCode MakeOwnChannelCode(int playlist, int entry)
{
    const auto high = static_cast<ChannelCode>(entry) >> 16;
    const auto low = static_cast<ChannelCode>(entry) & 0xFFFFu;
    return (low << 16) | kOwnChannelFlag | (high << 7) | static_cast<ChannelCode>(playlist);
}

constexpr bool IsOwnChannelCode(ChannelCode code) { return (code & kOwnChannelFlag) != 0; }
constexpr int OwnPlaylistOf(ChannelCode code) { return static_cast<int>(code & 0x7Fu); }
constexpr int OwnEntryOf(ChannelCode code)
{
    return static_cast<int>(((code >> 7) & 0xFFu) << 16 | (code >> 16));
}

static_assert(kMaxOpenedPlaylists <= 0x80 && kMaxM3uEntries <= 1 << 23);
static_assert(!IsValidChannelCode(MakeOwnChannelCode(0, 0)));
static_assert(OwnEntryOf(MakeOwnChannelCode(5, 99999)) == 99999);
static_assert(OwnPlaylistOf(MakeOwnChannelCode(99, kMaxM3uEntries - 1)) == 99);

}  // namespace vantelo
