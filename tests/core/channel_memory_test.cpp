// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "core/app/channel_memory.h"
#include "core/app/option_declarations.h"

namespace vantelo {
namespace {

const std::set<ChannelCode> kCatalogue = {101, 202, 303};

bool InCatalogue(ChannelCode code) { return kCatalogue.contains(code); }

TEST(ChannelMemoryTest, TheLastChannelComesBackUntilItIsGone)
{
    Options options;
    ChannelMemory memory(options, InCatalogue);
    EXPECT_EQ(memory.LastChannel(), 0U);

    memory.RememberLastChannel(202);
    EXPECT_EQ(memory.LastChannel(), 202U);
    // A run that played nothing keeps what the run before played.
    memory.RememberLastChannel(0);
    EXPECT_EQ(memory.LastChannel(), 202U);

    // A channel that left the catalogue is forgotten, in the file too.
    options.Set(kLastChannel, 999);
    EXPECT_EQ(memory.LastChannel(), 0U);
    memory.RememberLastChannel(0);
    EXPECT_EQ(options.Get(kLastChannel), 0);
}

// A channel of the user's own playlists has a code for one run only: played
// last, it must neither take the catalogue channel's place nor leave a code
// that names another channel in the next run.
TEST(ChannelMemoryTest, AChannelThatCannotBeKeptLeavesTheMemoryAsItWas)
{
    Options options;
    ChannelMemory memory(options, InCatalogue);
    memory.RememberLastChannel(202);
    memory.RememberLastChannel(0x28000);
    EXPECT_EQ(memory.LastChannel(), 202U);
    EXPECT_EQ(options.Get(kLastChannel), 202);
    memory.RememberAudioTrack(0x28000, 2);
    EXPECT_EQ(memory.AudioTrackOf(0x28000), std::nullopt);
    EXPECT_EQ(options.Get(kAudioTracks), QString());
}

// An own channel is remembered by its key and found by it again under
// whatever code it has then; a catalogue channel played later takes over.
TEST(ChannelMemoryTest, AnOwnChannelComesBackByItsKey)
{
    Options options;
    ChannelCode codeNow = 0x38000;
    ChannelMemory memory(options, InCatalogue,
                         {.keyOf = [](ChannelCode code) { return code == 0x28000 ? QStringLiteral("k1") : QString(); },
                          .codeOf = [&codeNow](const QString& key) { return key == QLatin1String("k1") ? codeNow : 0u; }});
    memory.RememberLastChannel(202);
    memory.RememberLastChannel(0x28000);
    EXPECT_EQ(options.Get(kLastOwnChannel), QStringLiteral("k1"));
    EXPECT_EQ(memory.LastChannel(), 0x38000U);
    memory.RememberLastChannel(0);
    EXPECT_EQ(memory.LastChannel(), 0x38000U) << "a run that played nothing keeps it";

    codeNow = 0;  // its playlist is gone
    EXPECT_EQ(memory.LastChannel(), 0U);
    memory.RememberLastChannel(0);
    EXPECT_EQ(options.Get(kLastOwnChannel), QString());

    memory.RememberLastChannel(0x28000);
    memory.RememberLastChannel(303);
    EXPECT_EQ(options.Get(kLastOwnChannel), QString());
    EXPECT_EQ(memory.LastChannel(), 303U);
}

TEST(ChannelMemoryTest, EachChannelKeepsItsSoundTrack)
{
    Options options;
    ChannelMemory memory(options, InCatalogue);
    EXPECT_EQ(memory.AudioTrackOf(101), std::nullopt);
    memory.RememberAudioTrack(101, 2);
    memory.RememberAudioTrack(202, 3);
    memory.RememberAudioTrack(101, 1);
    EXPECT_EQ(memory.AudioTrackOf(101), 1);
    EXPECT_EQ(memory.AudioTrackOf(202), 3);
    EXPECT_EQ(options.Get(kAudioTracks), QStringLiteral("202:3 101:1"));
}

TEST(ChannelMemoryTest, AHandWrittenListReadsWhatItCan)
{
    Options options;
    options.Set(kAudioTracks, QStringLiteral("  7:2 x:1 8:-1 9: :4 0:3 10:2:1 7:5 11:99999999999 12:3 "));
    ChannelMemory memory(options, InCatalogue);
    EXPECT_EQ(memory.AudioTrackOf(7), 5);  // the later pair of a code counts
    for (const ChannelCode refused : {8U, 9U, 0U, 10U, 11U})
        EXPECT_EQ(memory.AudioTrackOf(refused), std::nullopt) << refused;
    EXPECT_EQ(memory.AudioTrackOf(12), 3);
}

TEST(ChannelMemoryTest, TheOldestChoicesGoWhenTheListIsFull)
{
    Options options;
    ChannelMemory memory(options, [](ChannelCode) { return true; });  // more channels than the list holds
    const int many = ChannelMemory::kMaxAudioTrackChoices + 10;
    for (int code = 1; code <= many; ++code)
        memory.RememberAudioTrack(static_cast<ChannelCode>(code), 2);
    EXPECT_EQ(memory.AudioTrackOf(1), std::nullopt);
    EXPECT_EQ(memory.AudioTrackOf(10), std::nullopt);
    EXPECT_EQ(memory.AudioTrackOf(11), 2);
    EXPECT_EQ(memory.AudioTrackOf(static_cast<ChannelCode>(many)), 2);
    // Every pair kept is whole: the text's own limit never cuts one.
    EXPECT_LE(options.Get(kAudioTracks).size(), kAudioTracks.maxUnits);
    EXPECT_TRUE(options.Get(kAudioTracks).endsWith(QStringLiteral(" %1:2").arg(many)));
}

}  // namespace
}  // namespace vantelo
