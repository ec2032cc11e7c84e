// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vantelo {

// What the engine is handed for a channel's address, and where it stands in
// the channel's HLS master playlist: the variant's number in the playlist's
// order (from 1) of how many there are. Both 0 when the address is handed
// over itself, being no master.
struct PlayTarget {
    QString url;
    int variant = 0;
    int variants = 0;

    bool operator==(const PlayTarget&) const = default;
};

}  // namespace vantelo
