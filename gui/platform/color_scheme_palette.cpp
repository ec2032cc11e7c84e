// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/color_scheme_palette.h"

#include <QApplication>

#include "gui/platform/scheme_palettes.h"

namespace vantelo {

ColorSchemePalette::ColorSchemePalette(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_original(QApplication::palette()), m_desktop(bus)
{
    connect(&m_desktop, &DesktopColorScheme::changed, this, &ColorSchemePalette::Show);
}

void ColorSchemePalette::Show(ColorScheme scheme)
{
    // Every widget without a palette of its own takes the application's, and
    // is told so with a PaletteChange event.
    QApplication::setPalette(scheme == ColorScheme::Dark ? DarkPalette() : LightPalette(m_original));
}

}  // namespace vantelo
