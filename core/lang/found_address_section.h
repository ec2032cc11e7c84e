// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lang/pack_section.h"

namespace vantelo {

// What a channel's tooltip and description say when it plays an address
// found in the public channel database instead of its own. {time} is filled
// in as the stream check writes its dates.
enum class FoundAddressText {
    PlaysFoundAddress,
};

constexpr NamedText TextOf(FoundAddressText text)
{
    switch (text) {
    case FoundAddressText::PlaysFoundAddress:
        return {"PlaysFoundAddress", "Plays an address found in the public channel database on {time}"};
    }
    return {};
}

inline constexpr auto kFoundAddressTexts = EveryText<FoundAddressText>();
inline constexpr PackSection kFoundAddressSection{"FoundAddresses", kFoundAddressTexts};

}  // namespace vantelo
