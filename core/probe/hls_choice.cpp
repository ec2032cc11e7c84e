// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/probe/hls_choice.h"

namespace vantelo {

const HlsVariant& ChooseVariant(const HlsPlaylist& master)
{
    const HlsVariant* chosen = &master.variants.front();
    for (const HlsVariant& variant : master.variants) {
        if (variant.bandwidth == 0)
            continue;
        if (chosen->bandwidth == 0 || variant.bandwidth < chosen->bandwidth)
            chosen = &variant;
    }
    return *chosen;
}

const HlsSegment& ChooseSegment(const HlsPlaylist& media)
{
    return media.endList ? media.segments.front() : media.segments.back();
}

}  // namespace vantelo
