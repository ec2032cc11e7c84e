// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "gui/platform/blank_icon.h"

namespace vantelo {

// The 28 channel pictures of icons.rcc (image index = icon id - 101), shared
// by the catalogue tree, the favourites list and the desktop's media widget,
// and each of them marked for a channel the last check found not answering.
class ChannelPictures {
public:
    // Loads the pictures from the icons file; a missing file or picture gives
    // a blank one of the same size, and no message.
    void Load(const QString& iconsFile);

    QIcon Picture(int image) const;
    // The picture drawn anew from its SVG at side × side pixels, for places
    // far larger than a row (the desktop's media widget); null when missing.
    QPixmap LargePicture(int image, int side) const;
    // Dimmed, with a red mark in its lower right corner.
    QIcon MarkedPicture(int image) const;

private:
    std::vector<QIcon> m_pictures;
    const QIcon m_blank = BlankIcon(16);
    mutable std::vector<QIcon> m_marked;  // made when first needed, by image index
    mutable qint64 m_markedForPalette = 0;  // the application palette they were made with
};

}  // namespace vantelo
