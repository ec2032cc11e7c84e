// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "player/hls_variant_choice.h"

namespace vantelo {
namespace {

const QUrl kMaster(QStringLiteral("https://cdn.example/live/master.m3u8?token=1"));

struct PlaylistCase {
    const char* name;
    QByteArray text;
    QString expected;  // empty: no variant chosen
};

class ChooseHlsVariantTest : public testing::TestWithParam<PlaylistCase> {};

TEST_P(ChooseHlsVariantTest, Chooses)
{
    const std::optional<PlayTarget> chosen = ChooseHlsVariant(GetParam().text, kMaster);
    if (GetParam().expected.isEmpty()) {
        EXPECT_FALSE(chosen.has_value()) << chosen.value_or(PlayTarget()).url.toStdString();
    } else {
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->url, GetParam().expected);
    }
}

// The stream information names the variant by its place in the playlist,
// counting the variants without video too.
TEST(ChooseHlsVariantPlaceTest, NamesTheChosenVariantsPlaceAmongAll)
{
    const std::optional<PlayTarget> chosen = ChooseHlsVariant(
        "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=900000,CODECS=\"mp4a.40.2\"\naudio.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=2800000,CODECS=\"avc1.42e01e,mp4a.40.2\"\nhigh.m3u8\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=800000,CODECS=\"avc1.42e01e,mp4a.40.2\"\nlow.m3u8\n",
        kMaster);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->url, QStringLiteral("https://cdn.example/live/high.m3u8"));
    EXPECT_EQ(chosen->variant, 2);
    EXPECT_EQ(chosen->variants, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Playlists, ChooseHlsVariantTest,
    testing::Values(
        PlaylistCase{"highest_bandwidth_relative_uri",
                     "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\nlow/index.m3u8\n"
                     "#EXT-X-STREAM-INF:BANDWIDTH=2800000,RESOLUTION=1280x720\nhigh/index.m3u8\n"
                     "#EXT-X-STREAM-INF:BANDWIDTH=1400000,RESOLUTION=960x540\nmid/index.m3u8\n",
                     "https://cdn.example/live/high/index.m3u8"},
        PlaylistCase{"crlf_blank_lines_and_absolute_uri",
                     "#EXTM3U\r\n\r\n#EXT-X-STREAM-INF:BANDWIDTH=5,CODECS=\"avc1.4d401f,mp4a.40.2\"\r\n"
                     "\r\nhttp://other.example/v.m3u8\r\n",
                     "http://other.example/v.m3u8"},
        PlaylistCase{"audio_only_variant_skipped",
                     "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=900000,CODECS=\"mp4a.40.2\"\naudio.m3u8\n"
                     "#EXT-X-STREAM-INF:BANDWIDTH=500000,CODECS=\"avc1.42e01e,mp4a.40.2\"\nvideo.m3u8\n",
                     "https://cdn.example/live/video.m3u8"},
        PlaylistCase{"separate_audio_renditions_left_to_the_engine",
                     "#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"en\",URI=\"audio/en.m3u8\"\n"
                     "#EXT-X-STREAM-INF:BANDWIDTH=900000,AUDIO=\"a\"\nvideo.m3u8\n",
                     ""},
        PlaylistCase{"media_playlist_is_not_a_master",
                     "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nseg1.ts\n", ""},
        PlaylistCase{"not_a_playlist", "<html>geo blocked</html>", ""},
        // Refused once, while the probe read the same playlist.
        PlaylistCase{"byte_order_mark_before_the_header",
                     "\xEF\xBB\xBF#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nv.m3u8\n", "https://cdn.example/live/v.m3u8"},
        PlaylistCase{"variant_without_uri", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\n", ""},
        PlaylistCase{"other_schemes_refused", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nfile:///etc/passwd\n", ""},
        // Hostile or cut playlists: the choice stays among what is really there.
        PlaylistCase{"last_line_without_its_line_end",
                     "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlow.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=2\nhigh.m3u8",
                     "https://cdn.example/live/high.m3u8"},
        PlaylistCase{"cut_after_a_variant_tag", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlow.m3u8\n#EXT-X-STREAM-INF:BAND",
                     "https://cdn.example/live/low.m3u8"},
        PlaylistCase{"bandwidth_beyond_64_bits_does_not_win",
                     "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=99999999999999999999999\nhuge.m3u8\n"
                     "#EXT-X-STREAM-INF:BANDWIDTH=2000000\nreal.m3u8\n",
                     "https://cdn.example/live/real.m3u8"},
        PlaylistCase{"bandwidth_that_is_no_number",
                     "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=lots\nodd.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=5\nreal.m3u8\n",
                     "https://cdn.example/live/real.m3u8"}),
    [](const testing::TestParamInfo<PlaylistCase>& row) { return row.param.name; });

}  // namespace
}  // namespace vantelo
