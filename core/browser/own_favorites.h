// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QHash>
#include <QString>

#include "core/browser/favorites_lists.h"
#include "core/playlists/own_channels.h"

namespace vantelo {

// Favourites among the channels of the user's own playlists. Favorites.xml
// keeps catalogue channels only, so these are kept in Options.xml, each with
// its place in the one list the user arranged. A channel is known there by a
// key made of its playlist's source and its address, since its code lasts
// only a run: the favourite finds its channel again after a restart, after
// its playlist was renewed (its entries in another order) or another
// playlist removed. One whose channel is gone (its playlist removed, or the
// entry no longer in it) is kept with its name and plays nothing, as a
// catalogue favourite whose code names no channel.
inline constexpr int kMaxOwnFavorites = 100;

struct OwnFavorite {
    int position = 0;  // in the whole favourites list
    QString key;
    quint32 icon = 0;
    QString name;

    bool operator==(const OwnFavorite&) const = default;
};

// As Options.xml keeps them: "position:key:icon:name" with the name
// percent-encoded, apart by spaces. A malformed entry is passed over; at most
// kMaxOwnFavorites are read.
std::vector<OwnFavorite> ParseOwnFavorites(const QString& text);
QString OwnFavoritesText(const std::vector<OwnFavorite>& favorites);

// The favourites of Favorites.xml: the list without the own channels.
FavoritesLists CatalogueFavorites(const FavoritesLists& favorites);

// Keeps the own favourites of the list by their keys while their codes change.
class OwnFavoriteKeys {
public:
    // Puts the stored own favourites into the list at their places.
    void Merge(FavoritesLists& favorites, const std::vector<OwnFavorite>& stored, const OwnChannels& channels);
    // Before the playlists change: the key of each own favourite, while its
    // code still names its channel.
    void Remember(const FavoritesLists& favorites, const OwnChannels& channels);
    // After they changed: each own favourite gets its channel's new code.
    void Renew(FavoritesLists& favorites, const OwnChannels& channels);
    // What Options.xml is to keep.
    std::vector<OwnFavorite> Stored(const FavoritesLists& favorites, const OwnChannels& channels) const;

private:
    ChannelCode CodeFor(const QString& key, const QHash<QString, ChannelCode>& live);
    QString KeyOf(ChannelCode code, const OwnChannels& channels) const;

    QHash<ChannelCode, QString> m_keys;  // of the own favourites, by their codes now
    int m_goneCount = 0;  // codes given to favourites whose channel is gone
};

}  // namespace vantelo
