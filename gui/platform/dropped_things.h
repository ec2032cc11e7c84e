// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QMimeData;

namespace vantelo {

// What a drop onto a window hands the program to open: the files and
// addresses dropped (a file manager gives them as URLs, a browser's address
// bar as text), at most kMaxDroppedThings, each within the bound of an
// address. Empty when the drop holds none.
inline constexpr int kMaxDroppedThings = 16;
QStringList DroppedThings(const QMimeData& data);

}  // namespace vantelo
