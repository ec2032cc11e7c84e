// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>

#include "core/app/options.h"
#include "core/catalogue/channel_code.h"

namespace vantelo {

// What the television remembers from one run to the next, in Options.xml: the
// channel last played, and the sound track chosen for each channel.
class ChannelMemory {
public:
    // At most this many channels keep their sound track; the oldest choice
    // goes first.
    static constexpr int kMaxAudioTrackChoices = 256;

    // channelExists tells whether a code names a channel that can be kept
    // from one run to the next; a remembered one that does not is forgotten,
    // and one played that cannot be kept (its code lasts one run) is not
    // remembered.
    ChannelMemory(Options& options, std::function<bool(ChannelCode)> channelExists);

    // The channel to play when play is asked for before any channel has; 0
    // when none is remembered or it no longer exists.
    ChannelCode LastChannel() const;
    // Written at the end: the channel of this run, or, if none was played
    // that can be kept, the one remembered before while it still exists.
    void RememberLastChannel(ChannelCode played);

    std::optional<int> AudioTrackOf(ChannelCode code) const;
    void RememberAudioTrack(ChannelCode code, int track);

private:
    Options& m_options;
    std::function<bool(ChannelCode)> m_channelExists;
};

}  // namespace vantelo
