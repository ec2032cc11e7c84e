// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

namespace vantelo {

// The palettes of the desktop's two colour schemes. Each keeps text readable
// on its background (see text_contrast.h): 4.5:1 for text, links and the
// selection, 3:1 for the text of disabled controls.

// Dark greys with light text, for a desktop that prefers dark.
QPalette DarkPalette();
// The style's own palette, which the program had before any scheme was known,
// with only the pairs that fall short of those contrasts made readable (the
// standard selection colour is a little too light for white text).
QPalette LightPalette(const QPalette& original);

}  // namespace vantelo
