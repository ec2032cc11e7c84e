// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace vantelo {

// A playlist or an address the user hands the program on its command line, or
// hands a running program through a second start.
inline constexpr int kMaxThingsToOpen = 16;
inline constexpr int kMaxThingLength = 4096;

// The program's arguments after its name, as things to open: options (starting
// with '-') are left out, addresses with a scheme are kept as they are, and
// file paths are made absolute from currentFolder, the folder the user started
// the program in. Arguments longer than kMaxThingLength and any beyond the
// first kMaxThingsToOpen things are dropped.
QStringList ThingsToOpen(const QStringList& arguments, const QString& currentFolder);

// Whether a running program can open this without knowing where it was asked
// from: an address with a scheme, or an absolute path, of a bounded length.
bool IsThingToOpen(const QString& thing);

}  // namespace vantelo
