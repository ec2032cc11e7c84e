// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/hls_playlist.h"

namespace vantelo {

// The variant the probe follows: the lowest declared bandwidth, so that it
// fetches the least and asks for the rendition most likely served to anyone;
// the first listed on a tie, or when none declares a bandwidth. The master
// must have a variant.
const HlsVariant& ChooseVariant(const HlsPlaylist& master);

// The segment the probe reads: of a live playlist the newest (last), which the
// server has just made and will keep longest; of a finished one the first,
// where playback starts. The playlist must have a segment.
const HlsSegment& ChooseSegment(const HlsPlaylist& media);

}  // namespace vantelo
