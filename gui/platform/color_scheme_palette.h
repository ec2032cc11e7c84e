// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPalette>

#include "gui/platform/desktop_color_scheme.h"

namespace vantelo {

// Every window of the program, its dialogs included, in the palette of the
// desktop's colour scheme, changed at once when the desktop's changes. Until
// the desktop tells a scheme, and when it never does, the application's
// palette stays the style's own, untouched. Made once the QApplication is.
class ColorSchemePalette final : public QObject {
public:
    explicit ColorSchemePalette(const QDBusConnection& bus, QObject* parent = nullptr);

private:
    void Show(ColorScheme scheme);

    // The style's palette, as the program had it before any scheme was known.
    const QPalette m_original;
    DesktopColorScheme m_desktop;
};

}  // namespace vantelo
