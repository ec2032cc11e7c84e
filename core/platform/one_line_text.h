// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vantelo {

// The text on one line: every control character (line breaks, tabs, escapes)
// and the Unicode line and paragraph separators become a space. Names from a
// language pack or a playlist go into line-based files and listings through
// this, so that a name can never start a line of its own.
QString OneLineText(const QString& text);

}  // namespace vantelo
