// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidgetItem>

#include "core/catalogue/channel_code.h"

namespace vantelo {

// What the rows of the catalogue tree and of the favourites list carry beside
// their caption: the channel's code (0 for a folder) and its picture's index.
inline constexpr int kCodeRole = Qt::UserRole;
inline constexpr int kImageRole = Qt::UserRole + 1;

inline ChannelCode CodeOf(const QTreeWidgetItem* item) { return item ? item->data(0, kCodeRole).toUInt() : 0; }
inline int ImageOf(const QTreeWidgetItem& item) { return item.data(0, kImageRole).toInt(); }

}  // namespace vantelo
