// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/browser/own_favorites.h"

#include <algorithm>

#include <QStringList>
#include <QUrl>

#include "core/platform/text_limits.h"
#include "core/playlists/own_channel_code.h"

namespace vantelo {
namespace {

// No playlist has this place: codes of favourites whose channel is gone.
constexpr int kGonePlaylist = 0x7F;
static_assert(kGonePlaylist >= kMaxOpenedPlaylists);

constexpr qsizetype kKeyLength = 16;

bool IsKey(const QString& text)
{
    return text.size() == kKeyLength &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return QStringLiteral("0123456789abcdef").contains(c); });
}

}  // namespace

std::vector<OwnFavorite> ParseOwnFavorites(const QString& text)
{
    std::vector<OwnFavorite> favorites;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (static_cast<int>(favorites.size()) >= kMaxOwnFavorites)
            break;
        const QStringList parts = item.split(QLatin1Char(':'));
        bool positionRead = false;
        bool iconRead = false;
        OwnFavorite favorite;
        if (parts.size() != 4)
            continue;
        favorite.position = parts[0].toInt(&positionRead);
        favorite.key = parts[1];
        favorite.icon = parts[2].toUInt(&iconRead);
        favorite.name = LimitUtf16(QUrl::fromPercentEncoding(parts[3].toLatin1()), kMaxM3uTextLength);
        if (positionRead && favorite.position >= 0 && iconRead && IsKey(favorite.key))
            favorites.push_back(std::move(favorite));
    }
    return favorites;
}

QString OwnFavoritesText(const std::vector<OwnFavorite>& favorites)
{
    QStringList items;
    for (const OwnFavorite& favorite : favorites) {
        items << QStringLiteral("%1:%2:%3:%4")
                     .arg(favorite.position)
                     .arg(favorite.key)
                     .arg(favorite.icon)
                     .arg(QString::fromLatin1(favorite.name.toUtf8().toPercentEncoding()));
    }
    return items.join(QLatin1Char(' '));
}

FavoritesLists CatalogueFavorites(const FavoritesLists& favorites)
{
    FavoritesLists catalogue;
    for (qsizetype i = 0; i < favorites.size(); ++i) {
        if (IsOwnChannelCode(favorites.codes.at(i)))
            continue;
        catalogue.names.append(favorites.names.at(i));
        catalogue.codes.append(favorites.codes.at(i));
        catalogue.icons.append(favorites.icons.at(i));
    }
    return catalogue;
}

ChannelCode OwnFavoriteKeys::CodeFor(const QString& key, const QHash<QString, ChannelCode>& live)
{
    const ChannelCode code = live.value(key);
    return code != 0 ? code : MakeOwnChannelCode(kGonePlaylist, m_goneCount++);
}

QString OwnFavoriteKeys::KeyOf(ChannelCode code, const OwnChannels& channels) const
{
    const QString key = channels.KeyOf(code);
    return key.isEmpty() ? m_keys.value(code) : key;
}

void OwnFavoriteKeys::Merge(FavoritesLists& favorites, const std::vector<OwnFavorite>& stored,
                            const OwnChannels& channels)
{
    const QHash<QString, ChannelCode> live = channels.CodesByKey();
    std::vector<OwnFavorite> inOrder = stored;
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const OwnFavorite& a, const OwnFavorite& b) { return a.position < b.position; });
    for (const OwnFavorite& favorite : inOrder) {
        if (favorites.size() >= kMaxFavorites || m_keys.values().contains(favorite.key))
            continue;
        const ChannelCode code = CodeFor(favorite.key, live);
        const qsizetype at = std::min<qsizetype>(favorite.position, favorites.size());
        favorites.names.insert(at, favorite.name);
        favorites.codes.insert(at, code);
        favorites.icons.insert(at, favorite.icon);
        m_keys.insert(code, favorite.key);
    }
}

void OwnFavoriteKeys::Remember(const FavoritesLists& favorites, const OwnChannels& channels)
{
    QHash<ChannelCode, QString> keys;
    for (const ChannelCode code : favorites.codes.items()) {
        if (IsOwnChannelCode(code))
            keys.insert(code, KeyOf(code, channels));
    }
    m_keys = std::move(keys);
}

void OwnFavoriteKeys::Renew(FavoritesLists& favorites, const OwnChannels& channels)
{
    const QHash<QString, ChannelCode> live = channels.CodesByKey();
    QHash<ChannelCode, QString> keys;
    for (qsizetype i = 0; i < favorites.size(); ++i) {
        const ChannelCode old = favorites.codes.at(i);
        if (!IsOwnChannelCode(old))
            continue;
        const QString key = m_keys.value(old);
        const ChannelCode code = CodeFor(key, live);
        favorites.codes.set(i, code);
        keys.insert(code, key);
    }
    m_keys = std::move(keys);
}

std::vector<OwnFavorite> OwnFavoriteKeys::Stored(const FavoritesLists& favorites, const OwnChannels& channels) const
{
    std::vector<OwnFavorite> stored;
    for (qsizetype i = 0; i < favorites.size(); ++i) {
        const ChannelCode code = favorites.codes.at(i);
        if (!IsOwnChannelCode(code))
            continue;
        const QString key = KeyOf(code, channels);
        if (!key.isEmpty())
            stored.push_back({static_cast<int>(i), key, favorites.icons.at(i),
                              LimitUtf16(favorites.names.at(i), kMaxM3uTextLength)});
    }
    return stored;
}

}  // namespace vantelo
