// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app/option_types.h"

namespace vantelo {

// Every option of Options.xml: its element name, default and bounds. Adding an
// option is adding a line here; reading, writing and the default follow from
// it. Each name must be used once: two declarations of one name would share
// its element.

// The tab the channel window shows: 0 the catalogue, 1 the favourites.
inline constexpr IntegerOption kChannelWindowTab{"ChannelWindowTab", 0, 0, 1};

// The channel playing, or played last, when the program ended: play asks for
// it again before anything else has played. 0: none.
inline constexpr IntegerOption kLastChannel{"LastChannel", 0, 0, 2147483647};
// The same for a channel of the user's own playlists, by its key (its
// playlist and address), since its code lasts one run. Empty: none.
inline constexpr TextOption kLastOwnChannel{"LastOwnChannel", "", 16};

// The favourites among the channels of the user's own playlists, with their
// places in the favourites list (own_favorites.h): at most 100, each a place,
// a key, a picture and a name of at most 200 characters, percent-encoded (at
// most nine characters each).
inline constexpr TextOption kOwnFavorites{"OwnFavorites", "", 100 * (4 + 10 + 16 + 10 + 200 * 9)};

// The sound track chosen per channel, as "code:track" pairs apart by spaces,
// the latest choice last (channel_memory.h).
inline constexpr TextOption kAudioTracks{"AudioTracks", "", 8192};

}  // namespace vantelo
