// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/probe/stream_check_store.h"
#include "support/file_bytes.h"

namespace vantelo {
namespace {

using test::ReadBytes;
using test::WriteBytes;

const QDateTime kChecked = QDateTime::fromString(QStringLiteral("2026-12-12T18:04:00Z"), Qt::ISODate);

class StreamCheckStoreTest : public ::testing::Test {
protected:
    QString Path() const { return m_folder.filePath(kStreamCheckFileName); }

    QTemporaryDir m_folder;
};

TEST_F(StreamCheckStoreTest, WhatIsSavedIsReadBack)
{
    StreamCheckResults saved;
    saved.checkedAt = kChecked;
    saved.outcomes = {
        {MakeChannelCode(1, 0), {Verdict::Ok, QStringLiteral("MPEG-TS stream")}},
        {MakeChannelCode(4, 0), {Verdict::HttpError, QStringLiteral("HTTP 404")}},
        {MakeChannelCode(17, 65535), {Verdict::GeoBlocked, QStringLiteral("HTTP 403 \"<&>\" — ünïcode")}},
        {MakeChannelCode(4, 1), {Verdict::ConnectionFailed, QString(1000, QLatin1Char('&'))}},
    };
    ASSERT_TRUE(SaveStreamCheck(Path(), saved));

    StreamCheckResults read;
    ASSERT_TRUE(LoadStreamCheck(Path(), read));
    // A detail beyond its limit comes back cut, the rest as it was.
    saved.outcomes[MakeChannelCode(4, 1)].detail.truncate(kMaxStreamCheckDetailUnits);
    EXPECT_EQ(read, saved);
    EXPECT_LE(QFileInfo(Path()).size(), kMaxStreamCheckFileBytes);
}

// The most channels the file holds, each with the longest detail of characters
// that XML escapes: still within the bound the reader applies.
TEST_F(StreamCheckStoreTest, AFileItWritesIsNeverTooLargeToRead)
{
    StreamCheckResults saved;
    saved.checkedAt = kChecked;
    for (int i = 0; i < kMaxStreamCheckChannels + 10; ++i)
        saved.outcomes[static_cast<ChannelCode>(0x80000000u + i)] = {Verdict::NotMedia,
                                                                     QString(kMaxStreamCheckDetailUnits, QLatin1Char('"'))};
    ASSERT_TRUE(SaveStreamCheck(Path(), saved));
    StreamCheckResults read;
    ASSERT_TRUE(LoadStreamCheck(Path(), read));
    EXPECT_EQ(read.outcomes.size(), static_cast<std::size_t>(kMaxStreamCheckChannels));
}

// Each of these gives no results, so the program checks again and writes the
// file anew.
TEST_F(StreamCheckStoreTest, AnUnreadableFileGivesNoResults)
{
    QByteArray tooMany = "<StreamCheck checked=\"2026-12-12T18:04:00Z\">";
    for (int i = 0; i <= kMaxStreamCheckChannels; ++i)
        tooMany += "<Channel id=\"1\" verdict=\"ok\"/>";
    tooMany += "</StreamCheck>";
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"empty", ""},
        {"not XML", "HTTP 404"},
        {"cut short", "<StreamCheck checked=\"2026-12-12T18:04:00Z\"><Channel id=\"1\" verd"},
        {"another file's root", "<Favorites><Channel name=\"a\" id=\"1\" icon=\"0\"/></Favorites>"},
        {"no check time", "<StreamCheck><Channel id=\"65540\" verdict=\"http-error\"/></StreamCheck>"},
        {"a check time that is none", "<StreamCheck checked=\"yesterday\"/>"},
        {"more channels than it may hold", tooMany},
        {"beyond the byte bound", "<StreamCheck checked=\"2026-12-12T18:04:00Z\">" +
                                      QByteArray(static_cast<qsizetype>(kMaxStreamCheckFileBytes), ' ') +
                                      "</StreamCheck>"},
        {"nested without end", QByteArray(100000, '<') + "a>"},
    };
    for (const auto& unreadable : cases) {
        SCOPED_TRACE(unreadable.name);
        ASSERT_TRUE(WriteBytes(Path(), unreadable.content));
        StreamCheckResults results;
        results.checkedAt = kChecked;
        results.outcomes[1] = {Verdict::Timeout, QStringLiteral("left from before")};
        EXPECT_FALSE(LoadStreamCheck(Path(), results));
        EXPECT_EQ(results, StreamCheckResults());
    }

    StreamCheckResults missing;
    EXPECT_FALSE(LoadStreamCheck(m_folder.filePath(QStringLiteral("absent.xml")), missing));

    // An unreadable file is replaced, and kept aside as the other files are.
    StreamCheckResults fresh;
    fresh.checkedAt = kChecked;
    fresh.outcomes[5] = {Verdict::Timeout, QStringLiteral("connect")};
    ASSERT_TRUE(SaveStreamCheck(Path(), fresh));
    StreamCheckResults read;
    ASSERT_TRUE(LoadStreamCheck(Path(), read));
    EXPECT_EQ(read, fresh);
    EXPECT_TRUE(QFileInfo::exists(Path() + QStringLiteral(".unreadable")));
}

TEST_F(StreamCheckStoreTest, ChannelsItCannotUnderstandAreSkipped)
{
    ASSERT_TRUE(WriteBytes(Path(), "<StreamCheck checked=\"2026-12-12T18:04:00Z\">"
                                   "<Channel id=\"1\" verdict=\"unheard-of\" detail=\"?\"/>"
                                   "<Channel id=\"2\" detail=\"no verdict\"/>"
                                   "<Channel id=\"3\" verdict=\"timeout\"/>"
                                   "<Channel id=\"3\" verdict=\"ok\" detail=\"second of two\"/>"
                                   "<Other id=\"4\" verdict=\"timeout\"/>"
                                   "</StreamCheck>"));
    StreamCheckResults read;
    ASSERT_TRUE(LoadStreamCheck(Path(), read));
    EXPECT_EQ(read.checkedAt, kChecked);
    ASSERT_EQ(read.outcomes.size(), 1u);
    EXPECT_EQ(read.outcomes.at(3), (StreamCheckOutcome{Verdict::Timeout, QString()}));
}

TEST(StreamCheckResultsTest, OnlyAChannelFoundFailingIsKnownNotToAnswer)
{
    StreamCheckResults results;
    results.outcomes[1] = {Verdict::Ok, QString()};
    results.outcomes[2] = {Verdict::HttpError, QStringLiteral("HTTP 404")};
    results.outcomes[3] = {Verdict::GeoBlocked, QStringLiteral("HTTP 403")};
    EXPECT_FALSE(results.KnownNotToAnswer(1));
    EXPECT_TRUE(results.KnownNotToAnswer(2));
    EXPECT_TRUE(results.KnownNotToAnswer(3));
    EXPECT_FALSE(results.KnownNotToAnswer(4)) << "a channel not checked counts as working";
}

TEST(StreamCheckResultsTest, ACheckIsDueWhenOlderThanADayOrFromTheFuture)
{
    const QDateTime now = kChecked;
    const struct {
        const char* name;
        QDateTime checkedAt;
        bool stale;
    } cases[] = {
        {"never checked", QDateTime(), true},
        {"just now", now, false},
        {"a day ago to the second", now.addSecs(-kStreamCheckMaxAgeSeconds), false},
        {"a day and a second ago", now.addSecs(-kStreamCheckMaxAgeSeconds - 1), true},
        {"a minute in the future", now.addSecs(60), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        StreamCheckResults results;
        results.checkedAt = row.checkedAt;
        EXPECT_EQ(results.IsStale(now), row.stale);
    }
}

}  // namespace
}  // namespace vantelo
