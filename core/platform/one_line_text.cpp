// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/one_line_text.h"

namespace vantelo {

QString OneLineText(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return line;
}

}  // namespace vantelo
