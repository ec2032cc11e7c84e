// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QByteArray>

#include "core/playlists/m3u_playlist.h"

namespace vantelo {
namespace {

const QUrl kRemote(QStringLiteral("https://lists.example/tv/list.m3u"));
const QUrl kLocal = QUrl::fromLocalFile(QStringLiteral("/home/viewer/tv/list.m3u"));

TEST(M3uPlaylistTest, ReadsEntriesAsPlayersDo)
{
    const QByteArray text = "\xEF\xBB\xBF#EXTM3U x-tvg-url=\"http://guide.example\"\r\n"
                            "#PLAYLIST:My provider\r\n"
                            "#EXTINF:-1 tvg-id=\"One.fr\" tvg-name=\"One TV\" group-title=\"News, World\",Channel One\r\n"
                            "http://cdn.example/one/index.m3u8\r\n"
                            "\r\n"
                            "#EXTINF:0 tvg-name=\"Two by its guide\",\r\n"
                            "#EXTGRP:Sport\r\n"
                            "#EXTVLCOPT:http-referrer=https://site.example/\r\n"
                            "#EXTVLCOPT:http-user-agent=Player/1.0\r\n"
                            "https://cdn.example/two.ts\r\n"
                            "https://cdn.example/live/three%20four.ts\r\n";
    const M3uPlaylist playlist = ParseM3uPlaylist(text, kRemote);
    EXPECT_EQ(playlist.title, QStringLiteral("My provider"));
    EXPECT_FALSE(playlist.isHlsStream);
    ASSERT_EQ(playlist.entries.size(), 3u);
    EXPECT_EQ(playlist.entries[0], (M3uEntry{.name = QStringLiteral("Channel One"),
                                             .group = QStringLiteral("News, World"),
                                             .tvgId = QStringLiteral("One.fr"),
                                             .address = QStringLiteral("http://cdn.example/one/index.m3u8")}));
    EXPECT_EQ(playlist.entries[1], (M3uEntry{.name = QStringLiteral("Two by its guide"),
                                             .group = QStringLiteral("Sport"),
                                             .address = QStringLiteral("https://cdn.example/two.ts"),
                                             .referrer = QStringLiteral("https://site.example/"),
                                             .userAgent = QStringLiteral("Player/1.0")}));
    // What was said before an entry holds for that entry only; a nameless one
    // is named after its address.
    EXPECT_EQ(playlist.entries[2], (M3uEntry{.name = QStringLiteral("three four.ts"),
                                             .address = QStringLiteral("https://cdn.example/live/three%20four.ts")}));
    // A last part that shows as nothing names nothing: the address does.
    EXPECT_EQ(ParseM3uPlaylist("https://cdn.example/live/%20\n", kRemote).entries.at(0).name,
              QStringLiteral("https://cdn.example/live/%20"));
}

TEST(M3uPlaylistTest, KeepsOnlyAddressesThatMayBePlayed)
{
    struct Case {
        const char* written;
        QUrl source;
        const char* accepted;  // nullptr: refused
    };
    const Case cases[] = {
        {"http://a.example/x.ts", kRemote, "http://a.example/x.ts"},
        {"HTTPS://a.example/x.m3u8", kLocal, "https://a.example/x.m3u8"},
        {"live/x.m3u8", kRemote, "https://lists.example/tv/live/x.m3u8"},
        {"/other/x.ts", kRemote, "https://lists.example/other/x.ts"},
        {"films/x.mkv", kLocal, "file:///home/viewer/tv/films/x.mkv"},
        {"../x.mp4", kLocal, "file:///home/viewer/x.mp4"},
        {"/media/disk/x.ts", kLocal, "file:///media/disk/x.ts"},
        {"file:///media/disk/x.ts", kLocal, "file:///media/disk/x.ts"},
        // Never handed to the engine.
        {"file:///etc/passwd", kLocal, nullptr},
        {"/dev/zero", kLocal, nullptr},
        {"../../../../etc/shadow", kLocal, nullptr},
        {"file:///media/disk/x.ts", kRemote, nullptr},
        {"data:video/mp2t;base64,R0lG", kLocal, nullptr},
        {"javascript:alert(1)", kRemote, nullptr},
        {"ftp://a.example/x.ts", kRemote, nullptr},
        {"rtmp://a.example/live", kRemote, nullptr},
        {"http:///no-host.ts", kRemote, nullptr},
        {"smb://share/x.ts", kLocal, nullptr},
    };
    for (const Case& c : cases) {
        const M3uPlaylist playlist = ParseM3uPlaylist(QByteArray("#EXTINF:-1,Name\n") + c.written + "\n", c.source);
        if (c.accepted == nullptr) {
            EXPECT_TRUE(playlist.entries.empty()) << c.written;
            EXPECT_EQ(playlist.addressesRefused, 1) << c.written;
        } else {
            ASSERT_EQ(playlist.entries.size(), 1u) << c.written;
            EXPECT_EQ(playlist.entries[0].address, QString::fromUtf8(c.accepted)) << c.written;
        }
    }
}

TEST(M3uPlaylistTest, AStreamsOwnPlaylistIsOneChannelNotAList)
{
    for (const QByteArray& text : {QByteArray("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000\nlow/index.m3u8\n"),
                                  QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:6\n#EXTINF:6.0,\nsegment1.ts\n")}) {
        const M3uPlaylist playlist = ParseM3uPlaylist(text, kRemote);
        EXPECT_TRUE(playlist.isHlsStream);
        EXPECT_TRUE(playlist.entries.empty());
    }
}

// Names and headers from a stranger's file: one line, no direction
// overrides, cut to length; a header can never carry a second header.
TEST(M3uPlaylistTest, TextsAreMadeSafeToShowAndSend)
{
    const QByteArray text = "#EXTINF:-1 group-title=\"\xE2\x80\xAE" "sweN\",Line\x0b" "break\x1b[31m" +
                            QByteArray(500, 'x') + "\n"
                            "#EXTVLCOPT:http-user-agent=Agent\rX-Injected: yes\n"
                            "http://a.example/x.ts\n";
    const M3uPlaylist playlist = ParseM3uPlaylist(text, kRemote);
    ASSERT_EQ(playlist.entries.size(), 1u);
    const M3uEntry& entry = playlist.entries[0];
    EXPECT_EQ(entry.group, QStringLiteral("sweN"));
    EXPECT_TRUE(entry.name.startsWith(QStringLiteral("Line break [31mxxx")));
    EXPECT_EQ(entry.name.size(), kMaxM3uTextLength);
    EXPECT_FALSE(entry.userAgent.contains(QLatin1Char('\r')));
}

TEST(M3uPlaylistTest, BoundsWhatAHostileFileCanMake)
{
    // More entries than the cap: the rest is left out and counted.
    QByteArray many = "#EXTM3U\n";
    for (int n = 0; n < kMaxM3uEntries + 5; ++n)
        many += "http://a.example/" + QByteArray::number(n) + ".ts\n";
    const M3uPlaylist capped = ParseM3uPlaylist(many, kRemote);
    EXPECT_EQ(capped.entries.size(), static_cast<std::size_t>(kMaxM3uEntries));
    EXPECT_EQ(capped.entriesLeftOut, 5);

    // A line of 10 MB is skipped; the lines around it are read.
    const QByteArray longLine = "http://a.example/1.ts\nhttp://a.example/" + QByteArray(10 * 1024 * 1024, 'a') +
                                ".ts\nhttp://a.example/2.ts\n";
    EXPECT_EQ(ParseM3uPlaylist(longLine, kRemote).entries.size(), 2u);

    // Binary data: nothing to play, nothing else.
    QByteArray binary;
    for (int n = 0; n < 65536; ++n)
        binary += static_cast<char>((n * 7919) & 0xFF);
    EXPECT_TRUE(ParseM3uPlaylist(binary, kRemote).entries.empty());
}

}  // namespace
}  // namespace vantelo
