// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

#include <QString>

namespace vantelo {

// What a channel of the user's own playlist asks its server with, beyond the
// program's defaults: some servers refuse a stream without the referrer or the
// user agent of the site it belongs to. Empty: no referrer, and the program's
// own user agent (kHttpUserAgent).
struct StreamRequestHeaders {
    QString referrer{};
    QString userAgent{};

    bool isEmpty() const { return referrer.isEmpty() && userAgent.isEmpty(); }
    bool operator==(const StreamRequestHeaders&) const = default;
};

// Longer than any real referrer or user agent; a playlist's own reading cuts
// them at the same length.
inline constexpr qsizetype kMaxStreamHeaderLength = 1024;

// The headers as they may go out: a value too long or holding a control
// character (a CR or LF would end the header line and start one of the
// sender's choosing) is left out, as if the playlist had not named it.
inline StreamRequestHeaders UsableHeaders(const StreamRequestHeaders& given)
{
    const auto usable = [](const QString& value) {
        return value.size() <= kMaxStreamHeaderLength &&
               std::none_of(value.begin(), value.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    };
    return {.referrer = usable(given.referrer) ? given.referrer : QString(),
            .userAgent = usable(given.userAgent) ? given.userAgent : QString()};
}

}  // namespace vantelo
