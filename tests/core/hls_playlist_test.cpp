// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QUrl>

#include "core/platform/hls_playlist.h"

namespace vantelo {
namespace {

// The playlist as one line of text, so that a row's expectation reads like
// the playlist it came from and a failure shows all of it.
std::string Described(const HlsPlaylist& playlist)
{
    // Builds one line from the parsed playlist in a fixed order: every variant, then every
    // rendition, then every segment, then "end" when the end-list flag is set. The order does not
    // follow the text, so a row's expectation need not mirror where tags stood. For example, one
    // segment a.ts followed by an end list gives "segment(a.ts) end".
    std::string text;
    // Puts a space before an item only once something has been written, so the result never starts
    // with a space and an empty playlist gives "".
    const auto add = [&](const std::string& item) { text += (text.empty() ? "" : " ") + item; };
    for (const HlsVariant& variant : playlist.variants) {
        // The bandwidth is printed in decimal. The rows expect 0 where the BANDWIDTH value was no
        // number or did not fit 64 bits.
        add("variant(" + variant.uri + ", " + std::to_string(variant.bandwidth) +
            (variant.hasVideo ? ", video)" : ", no video)"));
    }
    for (const HlsRendition& rendition : playlist.renditions)
        add("rendition(" + rendition.uri + ")");
    for (const HlsSegment& segment : playlist.segments)
        add("segment(" + segment.uri + ")");
    if (playlist.endList)
        add("end");
    return text;
}

// One row of the reader suite: the playlist text, whether it is to be read as cut short, and what
// both readers must make of it.
struct ReaderCase {
    const char* name;
    const char* text;
    // Passed as the second argument of ParseHlsPlaylist. Rows with true end in a partial line that
    // must not show up in the result.
    bool truncated;
    // The expected answer of StartsLikePlaylist for the same text. It may be false while parsing
    // still yields items, as the no_playlist row shows.
    bool startsLikePlaylist;
    const char* read;  // Described() of what was read
};

// Lets googletest name a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const ReaderCase& row, std::ostream* out)
{
    *out << row.name;
}

class HlsReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(HlsReaderTest, Reads)
{
    const ReaderCase& row = GetParam();
    // The probe and the full parse are checked on the same text, so a row also pins down whether
    // the two agree on it.
    EXPECT_EQ(StartsLikePlaylist(row.text), row.startsLikePlaylist);
    EXPECT_EQ(Described(ParseHlsPlaylist(row.text, row.truncated)), row.read);
}

// The final lambda names each instance after its row, so every name must be unique and made only
// of letters, digits and underscores. The no_playlist row shows that ParseHlsPlaylist does not
// reject a text without the header: the stray line is read as a segment.
INSTANTIATE_TEST_SUITE_P(
    Playlists, HlsReaderTest,
    testing::Values(
        // The player once refused what the probe read, and the probe once took
        // the header behind the mark for the first segment of a finished playlist.
        ReaderCase{"byte_order_mark_before_a_master", "\xEF\xBB\xBF#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=5\nv.m3u8\n",
                   false, true, "variant(v.m3u8, 5, video)"},
        ReaderCase{"byte_order_mark_before_a_media_playlist", "\xEF\xBB\xBF#EXTM3U\n#EXTINF:2,\na.ts\n#EXT-X-ENDLIST\n",
                   false, true, "segment(a.ts) end"},
        ReaderCase{"blank_lines_before_the_header", "\r\n  \n#EXTM3U\n#EXTINF:2,\na.ts\n", false, true, "segment(a.ts)"},
        ReaderCase{"crlf_line_ends", "#EXTM3U\r\n#EXTINF:2,\r\na.ts\r\n\r\n#EXT-X-ENDLIST\r\n", false, true,
                   "segment(a.ts) end"},
        ReaderCase{"relative_and_absolute_uris_kept_as_written",
                   "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlow/index.m3u8\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=2\n/root.m3u8\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=3\nhttps://other.example/v.m3u8?t=1\n",
                   false, true,
                   "variant(low/index.m3u8, 1, video) variant(/root.m3u8, 2, video) "
                   "variant(https://other.example/v.m3u8?t=1, 3, video)"},
        // A read stopped by a size limit: the last line may be cut anywhere.
        ReaderCase{"tag_cut_mid_line", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlow.m3u8\n#EXT-X-STREAM-INF:BAND", true,
                   true, "variant(low.m3u8, 1, video)"},
        ReaderCase{"uri_cut_mid_line", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlow.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=2\nhls/ind",
                   true, true, "variant(low.m3u8, 1, video)"},
        ReaderCase{"variant_tag_without_its_uri", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n#EXT-X-STREAM-INF:BANDWIDTH=2\nb.m3u8\n",
                   false, true, "variant(b.m3u8, 2, video)"},
        ReaderCase{"bandwidth_beyond_64_bits_is_none",
                   "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=99999999999999999999999\nhuge.m3u8\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=18446744073709551616\nwraps.m3u8\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=18446744073709551615\nmost.m3u8\n",
                   false, true,
                   "variant(huge.m3u8, 0, video) variant(wraps.m3u8, 0, video) variant(most.m3u8, 18446744073709551615, video)"},
        ReaderCase{"bandwidth_that_is_no_number", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=lots\nodd.m3u8\n", false, true,
                   "variant(odd.m3u8, 0, video)"},
        // A comma inside quotes does not end the value; a codec after it counts.
        ReaderCase{"codecs_say_whether_there_is_video",
                   "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1,CODECS=\"mp4a.40.2\"\naudio.m3u8\n"
                   "#EXT-X-STREAM-INF:CODECS=\"mp4a.40.2, hvc1.1.6.L93\",BANDWIDTH=2\nhevc.m3u8\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=3,CODECS=\"\"\nunsaid.m3u8\n",
                   false, true,
                   "variant(audio.m3u8, 1, no video) variant(hevc.m3u8, 2, video) variant(unsaid.m3u8, 3, video)"},
        ReaderCase{"renditions_with_a_playlist_of_their_own",
                   "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"en\",URI=\"audio/en.m3u8\"\n"
                   "#EXT-X-MEDIA:TYPE=CLOSED-CAPTIONS,GROUP-ID=\"cc\",NAME=\"en\",INSTREAM-ID=\"CC1\"\n"
                   "#EXT-X-STREAM-INF:BANDWIDTH=9,AUDIO=\"a\"\nvideo.m3u8\n",
                   false, true, "variant(video.m3u8, 9, video) rendition(audio/en.m3u8)"},
        ReaderCase{"no_playlist", "<html>#EXTM3U</html>\n", false, false, "segment(<html>#EXTM3U</html>)"}),
    [](const testing::TestParamInfo<ReaderCase>& row) { return std::string(row.param.name); });

// A URL and whether IsHlsAddress must take it for a playlist. The rows require the scheme to be
// http or https, the path (not the query) to end in .m3u8 or .m3u in any case, and the suffix to
// close the path.
struct AddressCase {
    const char* name;
    const char* url;
    bool hls;
};

void PrintTo(const AddressCase& row, std::ostream* out)
{
    *out << row.name;
}

class HlsAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(HlsAddressTest, KnowsAPlaylistByItsPath)
{
    // The URL is built from UTF-8, the way addresses reach the parser elsewhere in these tests.
    EXPECT_EQ(IsHlsAddress(QUrl(QString::fromUtf8(GetParam().url))), GetParam().hls);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HlsAddressTest,
    testing::Values(AddressCase{"m3u8", "http://cdn.example/live/index.m3u8", true},
                    AddressCase{"m3u_in_capitals_with_a_query", "https://cdn.example/LIST.M3U?token=1", true},
                    AddressCase{"query_is_no_path", "http://cdn.example/play.ts?list=index.m3u8", false},
                    AddressCase{"suffix_inside_the_name", "http://cdn.example/index.m3u8.ts", false},
                    AddressCase{"not_over_http", "rtmp://cdn.example/live/index.m3u8", false},
                    AddressCase{"local_file", "file:///home/viewer/index.m3u8", false}),
    [](const testing::TestParamInfo<AddressCase>& row) { return std::string(row.param.name); });

TEST(HlsPlaylistTest, RecognisesAPlaylistByItsFirstLine)
{
    // The header may follow a byte order mark, blank lines or spaces, but it must be complete. A
    // prefix such as "#EXTM3" or the tag inside other text is refused, and so is an empty string.
    EXPECT_TRUE(StartsLikePlaylist("#EXTM3U\n#EXT-X-VERSION:3\n"));
    EXPECT_TRUE(StartsLikePlaylist("\xEF\xBB\xBF#EXTM3U\r\n"));
    EXPECT_TRUE(StartsLikePlaylist("\r\n  #EXTM3U"));
    EXPECT_FALSE(StartsLikePlaylist("#EXTM3"));
    EXPECT_FALSE(StartsLikePlaylist("<html>#EXTM3U"));
    EXPECT_FALSE(StartsLikePlaylist(""));
}

TEST(HlsPlaylistTest, KeysAndByteRangesFollowTheSegmentsTheyApplyTo)
{
    const HlsPlaylist playlist = ParseHlsPlaylist(
        "#EXTM3U\n"
        "#EXTINF:2,\nplain.ts\n"
        "#EXT-X-KEY:METHOD=AES-128,URI=\"key\"\n#EXT-X-BYTERANGE:100@50\n#EXTINF:2,\nfile.ts\n"
        "#EXT-X-BYTERANGE:30\n#EXTINF:2,\nfile.ts\n"
        "#EXT-X-KEY:METHOD=NONE\n#EXTINF:2,\nclear.ts\n");
    // ASSERT stops the test here if there are not exactly four segments, before the indexing
    // below.
    ASSERT_EQ(playlist.segments.size(), 4u);
    EXPECT_FALSE(playlist.segments[0].encrypted);
    EXPECT_FALSE(playlist.segments[0].byteRange);
    EXPECT_TRUE(playlist.segments[1].encrypted);
    ASSERT_TRUE(playlist.segments[1].byteRange);
    // "100@50" reads as length 100 at offset 50.
    EXPECT_EQ(playlist.segments[1].byteRange->offset, 50u);
    EXPECT_EQ(playlist.segments[1].byteRange->length, 100u);
    // A range without an offset starts where the one before ended.
    ASSERT_TRUE(playlist.segments[2].byteRange);
    // The range without an offset starts at 50 + 100 = 150, where the previous range ended, even
    // though a plain #EXTINF line stands between the two ranges.
    EXPECT_EQ(playlist.segments[2].byteRange->offset, 150u);
    EXPECT_EQ(playlist.segments[2].byteRange->length, 30u);
    // METHOD=NONE ends the AES-128 key, so the segments after it are clear again.
    EXPECT_FALSE(playlist.segments[3].encrypted);
    EXPECT_FALSE(playlist.segments[3].byteRange);
}

TEST(HlsPlaylistTest, ATruncatedPlaylistLosesItsCutLastLine)
{
    // The text ends in "hal", part of a second segment's URI.
    const char* cut = "#EXTM3U\n#EXTINF:6,\nwhole.ts\n#EXTINF:6,\nhal";
    // Read as truncated, the partial last line is dropped and one segment remains. Read as
    // complete, "hal" counts as a second segment.
    EXPECT_EQ(ParseHlsPlaylist(cut, true).segments.size(), 1u);
    EXPECT_EQ(ParseHlsPlaylist(cut, false).segments.size(), 2u);
    // With nothing after the header there are no segments, whether or not the read was cut.
    EXPECT_TRUE(ParseHlsPlaylist("#EXTM3U", true).segments.empty());
}

}  // namespace
}  // namespace vantelo
