// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "core/app/settings_record.h"

namespace vantelo {

// Stored window rectangles are outer rectangles (frame included), in screen
// pixels. Placing and reading them must round-trip exactly, with or without a
// window manager, so that a start and a close change nothing.
//
// A Wayland compositor never tells where a window is, and the frame there is
// the program's own drawing around the inside: on Wayland the stored size is
// taken for the inside's, so that the windows open as roomy as on X11, and a
// size comes back from a Wayland run as it went in.
WindowRect OuterRect(const QWidget& window);
void PlaceOuterRect(QWidget& window, const WindowRect& rect);

// The rectangle to store for a window: its outer rectangle now, but the stored
// position where the platform does not tell where windows are. Otherwise a
// Wayland run would store the frame's offset (-3,-30), and the next start on
// X11 would put the title bar off the screen.
WindowRect RectToStore(const WindowRect& current, const WindowRect& stored);

}  // namespace vantelo
