// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include <QByteArray>

#include "player/bounded_inflate.h"

namespace vantelo {
namespace {

constexpr qint64 kBound = 64 * 1024;

// A zlib stream of text: qCompress without its four bytes of length.
QByteArray Deflated(const QByteArray& text)
{
    return qCompress(text).mid(4);
}

// Feeds input in pieces of the given size, as a network read would.
BoundedInflate::Result FeedInPieces(BoundedInflate& inflate, const QByteArray& input, qsizetype piece,
                                    QByteArray& out)
{
    BoundedInflate::Result result = BoundedInflate::Result::More;
    for (qsizetype at = 0; at < input.size() && result == BoundedInflate::Result::More; at += piece)
        result = inflate.Feed(QByteArrayView(input).sliced(at, std::min(piece, input.size() - at)), out);
    return result;
}

TEST(BoundedInflateTest, InflatesAPlaylistSentCompressedInAnyPieces)
{
    const QByteArray playlist = "#EXTM3U\n" + QByteArray("#EXTINF:1.0,\nsegment.ts\n").repeated(500);
    for (const qsizetype piece : {1, 7, 4096, 1 << 20}) {
        BoundedInflate inflate(kBound);
        QByteArray out;
        EXPECT_EQ(FeedInPieces(inflate, Deflated(playlist), piece, out), BoundedInflate::Result::Ended) << piece;
        EXPECT_EQ(out, playlist) << piece;
    }
}

// A bomb: a few kilobytes that expand to far beyond the bound. What was
// inflated stays within it.
TEST(BoundedInflateTest, StopsABombAtTheBound)
{
    BoundedInflate inflate(kBound);
    QByteArray out;
    EXPECT_EQ(inflate.Feed(Deflated(QByteArray(64 * 1024 * 1024, '#')), out), BoundedInflate::Result::TooLarge);
    EXPECT_LE(out.size(), kBound);
}

// Empty blocks expand to nothing, however many are sent: the input counts too.
TEST(BoundedInflateTest, StopsAnEndlessStreamOfEmptyBlocks)
{
    BoundedInflate inflate(kBound);
    QByteArray out;
    // A zlib header, then stored blocks of length 0, none of them the last.
    const QByteArray emptyBlock("\x00\x00\x00\xff\xff", 5);
    EXPECT_EQ(inflate.Feed(QByteArray("\x78\x9c"), out), BoundedInflate::Result::More);
    BoundedInflate::Result result = BoundedInflate::Result::More;
    for (int block = 0; block < 100000 && result == BoundedInflate::Result::More; ++block)
        result = inflate.Feed(emptyBlock, out);
    EXPECT_EQ(result, BoundedInflate::Result::TooLarge);
    EXPECT_TRUE(out.isEmpty());
}

TEST(BoundedInflateTest, RefusesWhatIsNoCompressedStream)
{
    BoundedInflate inflate(kBound);
    QByteArray out;
    EXPECT_EQ(inflate.Feed(QByteArray("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8\n"), out),
              BoundedInflate::Result::Broken);
}

}  // namespace
}  // namespace vantelo
