// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/scheme_palettes.h"

#include <QColor>

#include "gui/platform/text_contrast.h"

namespace vantelo {
namespace {

// The groups a window is painted with while it can be used.
constexpr QPalette::ColorGroup kUsableGroups[] = {QPalette::Active, QPalette::Inactive};

struct TextOnBackground {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};

constexpr TextOnBackground kTextPairs[] = {
    {QPalette::Text, QPalette::Base},         {QPalette::WindowText, QPalette::Window},
    {QPalette::ButtonText, QPalette::Button}, {QPalette::Link, QPalette::Base},
    {QPalette::ToolTipText, QPalette::ToolTipBase},
};

constexpr TextOnBackground kDisabledPairs[] = {
    {QPalette::Text, QPalette::Base},
    {QPalette::WindowText, QPalette::Window},
    {QPalette::ButtonText, QPalette::Button},
};

}  // namespace

QPalette DarkPalette()
{
    const QColor window(45, 45, 45);
    const QColor base(30, 30, 30);
    const QColor button(55, 55, 55);
    const QColor text(230, 230, 230);
    const QColor dimmed(140, 140, 140);

    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, QColor(38, 38, 38));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    palette.setColor(QPalette::Highlight, QColor(42, 100, 160));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(108, 180, 255));
    palette.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
    // The bevels and frames the style draws around controls and views.
    palette.setColor(QPalette::Light, QColor(75, 75, 75));
    palette.setColor(QPalette::Midlight, QColor(62, 62, 62));
    palette.setColor(QPalette::Mid, QColor(38, 38, 38));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::Shadow, QColor(10, 10, 10));

    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(70, 70, 70));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, dimmed);
    return palette;
}

QPalette LightPalette(const QPalette& original)
{
    QPalette palette = original;
    for (const QPalette::ColorGroup group : kUsableGroups) {
        for (const TextOnBackground& pair : kTextPairs) {
            const QColor background = palette.color(group, pair.background);
            palette.setColor(group, pair.text,
                             FirstReadable(palette.color(group, pair.text), StrongestAgainst(background), background,
                                           kReadableContrast));
        }
        // The selection's own colour gives way, not its text: the rows keep
        // the text colour every selection of the desktop has.
        const QColor selected = palette.color(group, QPalette::HighlightedText);
        palette.setColor(group, QPalette::Highlight,
                         FirstReadable(palette.color(group, QPalette::Highlight), StrongestAgainst(selected), selected,
                                       kReadableContrast));
    }
    for (const TextOnBackground& pair : kDisabledPairs) {
        const QColor background = palette.color(QPalette::Disabled, pair.background);
        palette.setColor(QPalette::Disabled, pair.text,
                         FirstReadable(palette.color(QPalette::Disabled, pair.text),
                                       palette.color(QPalette::Active, pair.text), background, kDisabledContrast));
    }
    return palette;
}

}  // namespace vantelo
