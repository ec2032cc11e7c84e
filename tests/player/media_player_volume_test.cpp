// SPDX-License-Identifier: GPL-3.0-or-later
// The volume the desktop's media-player interface sets, as the player takes it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "player/media_player_bus.h"

namespace vantelo {
namespace {

// NaN was converted to an integer (undefined, 0 in practice): a hostile or
// broken client on the bus silenced the program.
TEST(MediaPlayerVolumeTest, NanVolumeSetZero)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<double, std::optional<int>> cases[] = {
        {0.3, 30},  {0.0, 0},     {1.0, 100},         {0.005, 1},         {-2.0, 0},
        {7.0, 100}, {infinity, 100}, {-infinity, 0}, {std::nan(""), std::nullopt},
    };
    for (const auto& [volume, percent] : cases)
        EXPECT_EQ(VolumePercentOf(volume), percent) << volume;
}

}  // namespace
}  // namespace vantelo
