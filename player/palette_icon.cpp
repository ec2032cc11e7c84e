// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/palette_icon.h"

#include <QPainter>
#include <QPixmap>

namespace vantelo {

QIcon IconForPalette(const QIcon& icon, const QPalette& palette)
{
    const QColor glyph = palette.color(QPalette::ButtonText);
    if (palette.color(QPalette::Button).lightness() >= glyph.lightness())
        return icon;
    QIcon tinted;
    for (const QSize& size : icon.availableSizes()) {
        QPixmap pixmap = icon.pixmap(size);
        QPainter painter(&pixmap);
        // The glyph's shape, from its opacity, in one colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), glyph);
        painter.end();
        tinted.addPixmap(pixmap);
    }
    return tinted.isNull() ? icon : tinted;
}

}  // namespace vantelo
