// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace vantelo {

// Whether a viewer is surfing: zapping twice in the same direction within
// kWithin. Then the channel after the one zapped to is opened ahead, so that
// the next zap shows it at once; a single zap, or one back, opens nothing.
class ChannelSurfing {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kWithin{10};

    // A zap by step (+1 next, -1 previous) at `now`; true when it makes the
    // viewer a surfer in that direction.
    bool Zapped(int step, Clock::time_point now)
    {
        const bool surfing = m_lastStep == step && now - m_lastZap <= kWithin;
        m_lastStep = step;
        m_lastZap = now;
        return surfing;
    }

private:
    int m_lastStep = 0;  // none yet
    Clock::time_point m_lastZap{};
};

}  // namespace vantelo
