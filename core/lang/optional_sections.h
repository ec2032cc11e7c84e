// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "core/lang/found_address_section.h"
#include "core/lang/own_channels_section.h"
#include "core/lang/pack_section.h"
#include "core/lang/player_section.h"
#include "core/lang/stream_check_section.h"
#include "core/lang/stream_info_section.h"
#include "core/lang/television_section.h"

namespace vantelo {

// Every optional section of Main.xml. The loader reads each of these, and the
// pack checker holds every shipped pack against them; a new section is its
// declaration (a header like these) and one row here, then its translations.
inline constexpr std::array<const PackSection*, 6> kOptionalSections = {
    &kPlayerSection,
    &kTelevisionSection,
    &kStreamCheckSection,
    &kStreamInfoSection,
    &kOwnChannelsSection,
    &kFoundAddressSection,
};

}  // namespace vantelo
