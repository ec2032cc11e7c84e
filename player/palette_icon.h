// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPalette>

namespace vantelo {

// The style's standard icons are dark glyphs, drawn for light buttons. Where
// the palette's buttons are dark (a dark desktop), the icon comes back in the
// palette's button text colour, so that it stays visible; otherwise as it is.
QIcon IconForPalette(const QIcon& icon, const QPalette& palette);

}  // namespace vantelo
