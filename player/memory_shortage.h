// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace vantelo {

// Whether the machine is short of memory, for what the player only does to
// be quicker (a channel opened ahead costs as much as one playing): less
// than kSpareBytes available to new work, as the kernel estimates it.
inline constexpr qint64 kSpareBytes = 512LL * 1024 * 1024;

// From the text of /proc/meminfo; a text that does not say counts as short:
// nothing is opened ahead on a guess.
bool ShortOfMemory(const QByteArray& meminfo);
bool MachineIsShortOfMemory();

}  // namespace vantelo
