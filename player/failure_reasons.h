// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/lang/player_section.h"

namespace vantelo {

// One failure: its reason and the facts its words need.
struct StreamFailure {
    FailureReason reason = FailureReason::EngineError;
    QString detail{};  // an HTTP status such as "404", or the engine's own words
    int seconds = 0;   // a deadline that passed

    bool operator==(const StreamFailure&) const = default;
};

// The failure in the pack's words, or in English where the pack has none. An
// HTTP status the pack words is followed by its words: "404 (Not Found)".
QString FailureText(const StreamFailure& failure, const NamedTexts& texts);

}  // namespace vantelo
