// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/probe/own_channel_targets.h"

#include <algorithm>

#include "core/playlists/own_channel_code.h"

namespace vantelo {
namespace {

std::string SingleLine(const QString& text)
{
    const bool control = std::any_of(text.begin(), text.end(),
                                     [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return control ? std::string() : text.toStdString();
}

}  // namespace

std::vector<ProbeTarget> OwnChannelTargets(const OwnChannels& channels)
{
    std::vector<ProbeTarget> targets;
    const std::vector<OwnPlaylist>& playlists = channels.playlists();
    for (std::size_t p = 0; p < playlists.size(); ++p) {
        const std::vector<M3uEntry>& entries = playlists[p].content.entries;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (static_cast<int>(targets.size()) >= kMaxCheckedOwnChannels)
                return targets;
            // Local files need no check: they are there or the play says so.
            if (!entries[e].address.startsWith(QLatin1String("http")))
                continue;
            targets.push_back({.code = MakeOwnChannelCode(static_cast<int>(p), static_cast<int>(e)),
                               .url = entries[e].address.toStdString(),
                               .referrer = SingleLine(entries[e].referrer),
                               .userAgent = SingleLine(entries[e].userAgent)});
        }
    }
    return targets;
}

}  // namespace vantelo
