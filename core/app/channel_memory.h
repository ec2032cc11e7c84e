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

    // The channels of the user's own playlists, whose codes last one run,
    // are remembered by a key instead: keyOf gives it (empty for a code of
    // no own channel), codeOf finds the channel again (0 when it is gone).
    struct OwnChannelKeys {
        std::function<QString(ChannelCode)> keyOf;
        std::function<ChannelCode(const QString&)> codeOf;
    };

    // channelExists tells whether a code names a catalogue channel, whose
    // code is kept from one run to the next; a remembered one that does not
    // is forgotten, and one played that can be kept neither way is not
    // remembered.
    ChannelMemory(Options& options, std::function<bool(ChannelCode)> channelExists, OwnChannelKeys own = {});

    // The channel to play when play is asked for before any channel has; 0
    // when none is remembered or it no longer exists.
    ChannelCode LastChannel() const;
    // Written at the end: the channel of this run, or, if none was played
    // that can be kept, the one remembered before while it still exists.
    void RememberLastChannel(ChannelCode played);

    std::optional<int> AudioTrackOf(ChannelCode code) const;
    void RememberAudioTrack(ChannelCode code, int track);

private:
    QString OwnKeyOf(ChannelCode code) const { return m_own.keyOf ? m_own.keyOf(code) : QString(); }

    Options& m_options;
    std::function<bool(ChannelCode)> m_channelExists;
    OwnChannelKeys m_own;
};

}  // namespace vantelo
