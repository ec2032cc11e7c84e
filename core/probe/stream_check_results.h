// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>

#include <QDateTime>
#include <QString>

#include "core/catalogue/channel_code.h"
#include "core/probe/probe_result.h"
#include "core/refresh/found_address.h"

namespace vantelo {

// A check older than this is done again when the program starts.
inline constexpr qint64 kStreamCheckMaxAgeSeconds = 24 * 60 * 60;

// What one channel's check found, as the program keeps it.
struct StreamCheckOutcome {
    Verdict verdict = Verdict::Ok;
    QString detail;  // the probe's words: "HTTP 404", curl's reason, the phase of a timeout

    bool operator==(const StreamCheckOutcome& other) const = default;
};

// The last check of the catalogue's streams: when it ran and what it found for
// each channel it decided. A channel without an outcome is unknown and counts
// as working, as every channel did before anything was checked.
struct StreamCheckResults {
    QDateTime checkedAt;  // UTC; invalid when nothing was ever checked
    std::map<ChannelCode, StreamCheckOutcome> outcomes;
    // The channels whose own address did not answer and which play an
    // address found in the public channel database instead.
    std::map<ChannelCode, FoundAddress> found;

    // The one question zapping and search need: true only for a channel the
    // last check found not answering, with no address found for it. Playing
    // it explicitly still tries it.
    bool KnownNotToAnswer(ChannelCode code) const
    {
        const auto outcome = outcomes.find(code);
        return outcome != outcomes.end() && outcome->second.verdict != Verdict::Ok && FoundAddressOf(code) == nullptr;
    }

    // The address the channel plays instead of its own, which the last check
    // found not answering; nullptr for none.
    const FoundAddress* FoundAddressOf(ChannelCode code) const
    {
        const auto outcome = outcomes.find(code);
        const auto address = found.find(code);
        if (outcome == outcomes.end() || outcome->second.verdict == Verdict::Ok || address == found.end())
            return nullptr;
        return &address->second;
    }

    const StreamCheckOutcome* OutcomeOf(ChannelCode code) const
    {
        const auto outcome = outcomes.find(code);
        return outcome == outcomes.end() ? nullptr : &outcome->second;
    }

    // Due again: never checked, older than a day, or dated in the future (a
    // clock set back would otherwise keep old results for ever).
    bool IsStale(const QDateTime& now) const
    {
        if (!checkedAt.isValid())
            return true;
        const qint64 age = checkedAt.secsTo(now);
        return age < 0 || age > kStreamCheckMaxAgeSeconds;
    }

    bool operator==(const StreamCheckResults& other) const = default;
};

}  // namespace vantelo
