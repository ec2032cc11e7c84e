// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lang/pack_section.h"

namespace vantelo {

// The words of the television features: the search window and the hints
// around it.
enum class TelevisionText {
    FindTitle,
    FindQuery,
    FindNothing,
    FindHint,
};

constexpr NamedText TextOf(TelevisionText text)
{
    switch (text) {
    case TelevisionText::FindTitle: return {"FindTitle", "Find a channel"};
    case TelevisionText::FindQuery: return {"FindQuery", "Name, genre or country"};
    case TelevisionText::FindNothing: return {"FindNothing", "No channel found"};
    case TelevisionText::FindHint: return {"FindHint", "↑ ↓ choose · Enter plays · Esc closes"};
    }
    return {};
}

inline constexpr auto kTelevisionTexts = EveryText<TelevisionText>();
inline constexpr PackSection kTelevisionSection{"Television", kTelevisionTexts};

}  // namespace vantelo
