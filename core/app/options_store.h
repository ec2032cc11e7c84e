// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/app/options.h"

namespace vantelo {

// The file of the program's own options, in the app-data folder beside
// Settings.xml, which keeps its nine elements by position and so cannot take
// another (options.h describes the content).
inline const QString kOptionsFileName = QStringLiteral("Options.xml");

// Reads the file into options. A missing file is the first start: options
// becomes all defaults and the result is true. Returns false, leaving options
// untouched, when the file exists but cannot be opened, lies beyond the bounds
// of core/platform/xml_file.h, does not parse, or its root is not <Options>.
bool LoadOptions(const QString& path, Options& options);

// Writes the options to path, replacing the old file in one step. An old file
// that LoadOptions cannot read is kept as <path>.unreadable. The new file always
// reads back as exactly what was written: should the entries read from the old
// file not allow that (a file near the size bound grows past it when written
// out in full), only the options set by the program are written, and a warning
// is logged. Returns false, with the old file untouched, when the new one
// cannot be written; the folder must exist.
bool SaveOptions(const QString& path, const Options& options);

}  // namespace vantelo
