// SPDX-License-Identifier: GPL-3.0-or-later
// When zapping counts as surfing: twice the same way within ten seconds.

#include <gtest/gtest.h>

#include <vector>

#include "core/browser/channel_surfing.h"

namespace vantelo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct Zap {
    int step;
    milliseconds at;
    bool surfing;
};

TEST(ChannelSurfingTest, TwiceTheSameWayWithinTenSeconds)
{
    const std::vector<Zap> zaps = {
        {+1, milliseconds(0), false},      // the first zap
        {+1, milliseconds(1000), true},    // the second the same way
        {+1, milliseconds(2000), true},    // and on
        {-1, milliseconds(3000), false},   // back
        {-1, milliseconds(13000), true},   // the same way, ten seconds later
        {-1, milliseconds(23001), false},  // a moment more than ten
        {+1, milliseconds(23500), false},
    };
    ChannelSurfing surfing;
    const ChannelSurfing::Clock::time_point start{seconds(100)};
    for (const Zap& zap : zaps)
        EXPECT_EQ(surfing.Zapped(zap.step, start + zap.at), zap.surfing) << "at " << zap.at.count() << " ms";
}

}  // namespace
}  // namespace vantelo
