// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidgetItem>

#include "core/catalogue/channel_code.h"

namespace vantelo {

// What the rows of the catalogue tree and of the favourites list carry beside
// their caption: the channel's code (0 for a folder) and its picture's index.
inline constexpr int kCodeRole = Qt::UserRole;
inline constexpr int kImageRole = Qt::UserRole + 1;
// The folder of one of the user's own playlists carries its place in them.
inline constexpr int kPlaylistRole = Qt::UserRole + 2;

inline ChannelCode CodeOf(const QTreeWidgetItem* item) { return item ? item->data(0, kCodeRole).toUInt() : 0; }
inline int ImageOf(const QTreeWidgetItem& item) { return item.data(0, kImageRole).toInt(); }
// The place of the playlist whose folder the item is; -1 for any other item.
inline int PlaylistOf(const QTreeWidgetItem* item)
{
    return item && item->data(0, kPlaylistRole).isValid() ? item->data(0, kPlaylistRole).toInt() : -1;
}

}  // namespace vantelo
