// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "core/playlists/own_channels.h"
#include "core/probe/probe.h"

namespace vantelo {

// The most channels of the user's own playlists one check asks: a list of a
// hundred thousand would keep the network busy for hours.
inline constexpr int kMaxCheckedOwnChannels = 1000;

// The own channels a check asks, in the tree's order, each with the headers
// its playlist names for it; a header holding a control character is left
// out, as the player leaves it out.
std::vector<ProbeTarget> OwnChannelTargets(const OwnChannels& channels);

}  // namespace vantelo
