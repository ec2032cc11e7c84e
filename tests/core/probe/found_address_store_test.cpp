// SPDX-License-Identifier: GPL-3.0-or-later
// FoundAddresses.xml: what is saved reads back the same, and nothing read
// from a hand-made file can make the program play or send what it would not.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/refresh/found_address_store.h"
#include "support/file_bytes.h"

namespace vantelo {
namespace {

const QDateTime kFound = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);

TEST(FoundAddressStore, WhatIsSavedReadsBackTheSame)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(kFoundAddressesFileName);
    const std::map<ChannelCode, FoundAddress> found = {
        {MakeChannelCode(4, 0), {QStringLiteral("https://a.test/live.m3u8?x=1&y=\"2\""),
                                 QStringLiteral("https://r.test/<watch>"), QStringLiteral("Agent/1 (X11)"), kFound,
                                 QStringLiteral("https://lists.test/streams.json")}},
        {MakeChannelCode(13, 2), {QStringLiteral("http://b.test/s.ts"), {}, {}, kFound, QStringLiteral("/tmp/s.json")}},
    };
    ASSERT_TRUE(SaveFoundAddresses(path, found));
    std::map<ChannelCode, FoundAddress> read;
    ASSERT_TRUE(LoadFoundAddresses(path, read));
    EXPECT_EQ(read, found);
}

TEST(FoundAddressStore, EntriesThatCouldPlayOrSendAnythingElseAreSkipped)
{
    const struct {
        const char* name;
        const char* attributes;
    } skipped[] = {
        {"a file address", R"(id="4" address="file:///etc/passwd" found="2027-01-15T08:00:00Z")"},
        {"rtmp", R"(id="4" address="rtmp://a.test/live" found="2027-01-15T08:00:00Z")"},
        {"no address", R"(id="4" found="2027-01-15T08:00:00Z")"},
        {"a header of two lines", R"(id="4" address="https://a.test/" referrer="a&#10;X-Evil: 1" found="2027-01-15T08:00:00Z")"},
        {"no date", R"(id="4" address="https://a.test/")"},
        {"an own channel's code", R"(id="98305" address="https://a.test/" found="2027-01-15T08:00:00Z")"},
        {"no catalogue channel", R"(id="0" address="https://a.test/" found="2027-01-15T08:00:00Z")"},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(kFoundAddressesFileName);
    for (const auto& entry : skipped) {
        const QByteArray text = QByteArray("<FoundAddresses><Channel ") + entry.attributes +
                                " /><Channel id=\"65540\" address=\"https://kept.test/\" found=\"2027-01-15T08:00:00Z\" />"
                                "</FoundAddresses>";
        ASSERT_TRUE(test::WriteBytes(path, text));
        std::map<ChannelCode, FoundAddress> read;
        EXPECT_TRUE(LoadFoundAddresses(path, read)) << entry.name;
        EXPECT_EQ(read.size(), 1u) << entry.name;
        EXPECT_TRUE(read.contains(MakeChannelCode(4, 1))) << entry.name;
    }

    std::map<ChannelCode, FoundAddress> read{{4, {}}};
    ASSERT_TRUE(test::WriteBytes(path, "<StreamCheck />"));
    EXPECT_FALSE(LoadFoundAddresses(path, read));
    EXPECT_TRUE(read.empty());
}

}  // namespace
}  // namespace vantelo
