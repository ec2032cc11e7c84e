// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "core/app/key_table.h"

class QWidget;

namespace vantelo {

// Gives the window a shortcut for each key the table has for it, acting while
// the window (or anything in it) is the active window; act is called with
// the key's row. Shortcuts come before the focused control's own handling, so
// Space stops the channel even while a button of the bar has the focus.
void InstallKeyShortcuts(QWidget& window, KeyWindow which, const std::function<void(const KeyBinding&)>& act);

}  // namespace vantelo
