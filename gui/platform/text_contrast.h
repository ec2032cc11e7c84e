// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QPalette;

namespace vantelo {

// Contrast as WCAG 2 measures it: text at 4.5:1 against its background reads
// for nearly everyone; a disabled control's text at 3:1 stays visible without
// looking enabled.
inline constexpr double kReadableContrast = 4.5;
inline constexpr double kDisabledContrast = 3.0;

// From 0 (black) to 1 (white), as the eye weighs the channels.
double RelativeLuminance(const QColor& colour);
// From 1 (the same luminance) to 21 (black on white); the order does not matter.
double ContrastRatio(const QColor& first, const QColor& second);
// Black or white, whichever stands out more against background.
QColor StrongestAgainst(const QColor& background);
// The first colour on the straight way from `from` to `to` that has at least
// `floor` against background; `from` itself when it has, `to` when none has.
QColor FirstReadable(const QColor& from, const QColor& to, const QColor& background, double floor);
// A dimmed text colour for rows of a view: as close to the view's background
// as it can be while still readable on it.
QColor ReadableDimmedText(const QPalette& palette);

}  // namespace vantelo
