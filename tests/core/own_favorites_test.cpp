// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/browser/own_favorites.h"
#include "core/playlists/own_channel_code.h"

namespace vantelo {
namespace {

const QString kKey = QStringLiteral("0123456789abcdef");

TEST(OwnFavoritesTest, WhatIsWrittenReadsBackAndWhatIsMalformedIsPassedOver)
{
    const std::vector<OwnFavorite> written{
        {.position = 3, .key = kKey, .icon = 12, .name = QStringLiteral("Nachrichten: 24/7 % «Ünï»")},
        {.position = 0, .key = QStringLiteral("fedcba9876543210"), .icon = 0, .name = QString()},
    };
    EXPECT_EQ(ParseOwnFavorites(OwnFavoritesText(written)), written);

    const struct {
        const char* text;
        std::size_t read;
    } cases[] = {
        {"", 0},
        {"1:0123456789abcdef:0:A", 1},
        {"-1:0123456789abcdef:0:A", 0},     // no place before the first
        {"x:0123456789abcdef:0:A", 0},
        {"1:0123456789ABCDEF:0:A", 0},      // keys are written in lower case
        {"1:0123456789abcde:0:A", 0},       // one digit short
        {"1:0123456789abcdef:-3:A", 0},
        {"1:0123456789abcdef:0", 0},        // no name part
        {"1:0123456789abcdef:0:A:B", 0},
        {"1:0123456789abcdef:0:A   2:0123456789abcdef:1:B", 2},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ParseOwnFavorites(QString::fromLatin1(each.text)).size(), each.read) << each.text;

    QString many;
    for (int i = 0; i < 3 * kMaxOwnFavorites; ++i)
        many += QStringLiteral("%1:%2:0:N ").arg(i).arg(kKey);
    EXPECT_EQ(ParseOwnFavorites(many).size(), std::size_t{kMaxOwnFavorites});
    const QString longName = QStringLiteral("1:%1:0:%2").arg(kKey, QString(5000, QLatin1Char('n')));
    EXPECT_EQ(ParseOwnFavorites(longName).front().name.size(), kMaxM3uTextLength);
}

// Codes follow the playlists' places; the key keeps each favourite on its
// channel when a playlist before it is removed and when its own is renewed
// in another order.
TEST(OwnFavoritesTest, AFavouriteFollowsItsChannelAcrossChanges)
{
    const QUrl base(QStringLiteral("https://example.org/"));
    const auto playlist = [&base](const char* source, const char* text) {
        OwnPlaylist made;
        made.opened.source = QString::fromLatin1(source);
        made.content = ParseM3uPlaylist(text, base);
        return made;
    };
    OwnChannels channels;
    channels.Put(playlist("https://example.org/a.m3u", "#EXTINF:-1,A\nhttp://h/a\n"));
    channels.Put(playlist("https://example.org/b.m3u", "#EXTINF:-1,B1\nhttp://h/b1\n#EXTINF:-1,B2\nhttp://h/b2\n"));

    FavoritesLists favorites;
    favorites.names.append(QStringLiteral("Catalogue"));
    favorites.codes.append(MakeChannelCode(1, 0));
    favorites.icons.append(0);
    favorites.names.append(QStringLiteral("B2"));
    favorites.codes.append(MakeOwnChannelCode(1, 1));
    favorites.icons.append(12);

    OwnFavoriteKeys keys;
    keys.Remember(favorites, channels);
    channels.Remove(0);
    channels.Put(playlist("https://example.org/b.m3u", "#EXTINF:-1,B2\nhttp://h/b2\n#EXTINF:-1,B1\nhttp://h/b1\n"));
    keys.Renew(favorites, channels);
    EXPECT_EQ(favorites.codes.at(1), MakeOwnChannelCode(0, 0));
    EXPECT_EQ(channels.Find(favorites.codes.at(1))->name, QStringLiteral("B2"));

    // Gone with its playlist: kept, naming nothing, and written back as it was.
    const std::vector<OwnFavorite> before = keys.Stored(favorites, channels);
    keys.Remember(favorites, channels);
    channels.Remove(0);
    keys.Renew(favorites, channels);
    EXPECT_EQ(channels.Find(favorites.codes.at(1)), nullptr);
    EXPECT_TRUE(IsOwnChannelCode(favorites.codes.at(1)));
    EXPECT_EQ(keys.Stored(favorites, channels), before);
    EXPECT_EQ(CatalogueFavorites(favorites).codes.items(), QList<ChannelCode>{MakeChannelCode(1, 0)});
}

}  // namespace
}  // namespace vantelo
