// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "player/hls_targets.h"

namespace vantelo {
namespace {

const QString kMaster = QStringLiteral("http://cdn.example/live/master.m3u8");
const QString kVariant = QStringLiteral("http://cdn.example/live/high/index.m3u8");
const QString kMediaPlaylist = QStringLiteral("http://cdn.example/other/index.m3u8");

TEST(HlsTargetsTest, HandsTheEngineWhatWasLearntUntilItFails)
{
    HlsTargets targets;
    EXPECT_EQ(targets.StartLoad(kMaster), std::nullopt);
    EXPECT_FALSE(targets.LoadPlaysRememberedVariant());

    targets.Remember(kMaster, PlayTarget{kVariant, 2, 3});
    targets.Remember(kMediaPlaylist, PlayTarget{kMediaPlaylist});
    EXPECT_EQ(targets.StartLoad(kMaster), kVariant);
    EXPECT_TRUE(targets.LoadPlaysRememberedVariant());
    EXPECT_EQ(targets.TargetOf(kMaster), (PlayTarget{kVariant, 2, 3}));
    // A playlist that is no master is its own target: no variant to give up.
    EXPECT_EQ(targets.StartLoad(kMediaPlaylist), kMediaPlaylist);
    EXPECT_FALSE(targets.LoadPlaysRememberedVariant());

    targets.Forget(kMaster);
    EXPECT_FALSE(targets.Knows(kMaster));
    EXPECT_EQ(targets.StartLoad(kMaster), std::nullopt);
    EXPECT_FALSE(targets.LoadPlaysRememberedVariant());
    EXPECT_TRUE(targets.Knows(kMediaPlaylist));
}

TEST(HlsTargetsTest, StartsAfreshBeyondItsBound)
{
    const auto address = [](int number) { return QStringLiteral("http://cdn.example/%1.m3u8").arg(number); };
    HlsTargets targets;
    for (int number = 0; number < HlsTargets::kMaxAddresses; ++number)
        targets.Remember(address(number), PlayTarget{address(number)});
    EXPECT_TRUE(targets.Knows(address(0)));
    EXPECT_TRUE(targets.Knows(address(HlsTargets::kMaxAddresses - 1)));

    targets.Remember(address(HlsTargets::kMaxAddresses), PlayTarget{address(HlsTargets::kMaxAddresses)});
    EXPECT_FALSE(targets.Knows(address(0)));
    EXPECT_FALSE(targets.Knows(address(HlsTargets::kMaxAddresses - 1)));
    EXPECT_TRUE(targets.Knows(address(HlsTargets::kMaxAddresses)));
}

}  // namespace
}  // namespace vantelo
