// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/browser/channel_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QResource>

#include "gui/platform/svg_icon.h"

namespace vantelo {
namespace {

constexpr int kChannelIconCount = 28;  // ids 101 to 128
constexpr int kFirstChannelIconId = 101;

}  // namespace

void ChannelPictures::Load(const QString& iconsFile)
{
    QResource::registerResource(iconsFile);
    m_pictures.clear();
    for (int i = 0; i < kChannelIconCount; ++i) {
        const QIcon icon = SvgIcon(QStringLiteral(":/channels/%1.svg").arg(kFirstChannelIconId + i), 16);
        m_pictures.push_back(icon.isNull() ? m_blank : icon);
    }
}

QIcon ChannelPictures::Picture(int image) const
{
    if (image < 0 || image >= static_cast<int>(m_pictures.size()))
        return m_blank;
    return m_pictures[static_cast<std::size_t>(image)];
}

QPixmap ChannelPictures::LargePicture(int image, int side) const
{
    if (image < 0 || image >= kChannelIconCount)
        return {};
    return SvgIcon(QStringLiteral(":/channels/%1.svg").arg(kFirstChannelIconId + image), side).pixmap(side, side);
}

QIcon ChannelPictures::MarkedPicture(int image) const
{
    const int slot = image >= 0 && image < kChannelIconCount ? image : kChannelIconCount;
    // The dimmed picture is drawn towards the palette's background: a new
    // palette needs new pictures.
    const qint64 palette = QGuiApplication::palette().cacheKey();
    if (palette != m_markedForPalette) {
        m_marked.clear();
        m_markedForPalette = palette;
    }
    m_marked.resize(kChannelIconCount + 1);
    QIcon& marked = m_marked[static_cast<std::size_t>(slot)];
    if (!marked.isNull())
        return marked;
    // Drawn at twice the size, so that it stays sharp on a screen scaled by two.
    constexpr int kScale = 2;
    constexpr int kSide = 16 * kScale;
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        Picture(image).paint(&painter, QRect(0, 0, kSide, kSide), Qt::AlignCenter, QIcon::Disabled);
        // A red disc with a white bar in the lower right corner: no way through.
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(0xc6, 0x28, 0x28));
        painter.drawEllipse(QRectF(15, 15, 16, 16));
        painter.fillRect(QRectF(18.5, 21.5, 10, 3), Qt::white);
    }
    pixmap.setDevicePixelRatio(kScale);
    marked = QIcon(pixmap);
    return marked;
}

}  // namespace vantelo
