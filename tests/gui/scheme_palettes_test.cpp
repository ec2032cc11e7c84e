// SPDX-License-Identifier: GPL-3.0-or-later
// The palettes of the desktop's dark and light colour schemes: every text
// readable on its background by the WCAG measure, the light one the style's
// own palette as the program showed it before, and the dimmed rows of the
// channel window readable in both.

#include <QApplication>
#include <QTest>

#include "gui/platform/scheme_palettes.h"
#include "gui/platform/text_contrast.h"

namespace vantelo {

class SchemePalettesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void contrastFollowsTheFormula_data();
    void contrastFollowsTheFormula();
    void textIsReadable_data();
    void textIsReadable();
    void dimmedRowsAreReadableAndStillDimmed_data();
    void dimmedRowsAreReadableAndStillDimmed();
    void lightKeepsTheStylesLook();
    void lightRepairsWhatAStyleLeavesUnreadable();

private:
    QPalette m_style;
};

void SchemePalettesTest::initTestCase()
{
    m_style = QApplication::palette();
}

// Values any WCAG contrast checker gives for these pairs.
void SchemePalettesTest::contrastFollowsTheFormula_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same grey") << QColor(128, 128, 128) << QColor(128, 128, 128) << 1.0;
    QTest::newRow("pure blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.59;
    QTest::newRow("grey 118 on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
    QTest::newRow("orange on white") << QColor(255, 165, 0) << QColor(Qt::white) << 1.97;
}

void SchemePalettesTest::contrastFollowsTheFormula()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(ContrastRatio(first, second) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(first, second))));
}

void SchemePalettesTest::textIsReadable_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("background");
    QTest::addColumn<double>("floor");
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"dark", DarkPalette()}, {"light", LightPalette(QApplication::palette())}};
    const struct {
        const char* name;
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    } pairs[] = {
        {"text on base", QPalette::Text, QPalette::Base},
        {"window text on window", QPalette::WindowText, QPalette::Window},
        {"button text on button", QPalette::ButtonText, QPalette::Button},
        {"selected text on selection", QPalette::HighlightedText, QPalette::Highlight},
        {"link on base", QPalette::Link, QPalette::Base},
        {"link on window", QPalette::Link, QPalette::Window},
        {"tooltip text on tooltip", QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    for (const auto& palette : palettes) {
        for (const auto& pair : pairs) {
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                QTest::addRow("%s, %s, %s", palette.name, pair.name, group == QPalette::Active ? "active" : "inactive")
                    << palette.palette << int(group) << int(pair.text) << int(pair.background) << kReadableContrast;
            }
        }
        QTest::addRow("%s, disabled text on base", palette.name)
            << palette.palette << int(QPalette::Disabled) << int(QPalette::Text) << int(QPalette::Base)
            << kDisabledContrast;
        QTest::addRow("%s, disabled window text on window", palette.name)
            << palette.palette << int(QPalette::Disabled) << int(QPalette::WindowText) << int(QPalette::Window)
            << kDisabledContrast;
        QTest::addRow("%s, disabled button text on button", palette.name)
            << palette.palette << int(QPalette::Disabled) << int(QPalette::ButtonText) << int(QPalette::Button)
            << kDisabledContrast;
    }
}

void SchemePalettesTest::textIsReadable()
{
    QFETCH(QPalette, palette);
    QFETCH(int, group);
    QFETCH(int, text);
    QFETCH(int, background);
    QFETCH(double, floor);
    const QColor foreground = palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(text));
    const QColor behind = palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(background));
    const double ratio = ContrastRatio(foreground, behind);
    QVERIFY2(ratio >= floor, qPrintable(QStringLiteral("%1 on %2: %3").arg(foreground.name(), behind.name()).arg(ratio)));
}

void SchemePalettesTest::dimmedRowsAreReadableAndStillDimmed_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("dark") << DarkPalette();
    QTest::newRow("light") << LightPalette(QApplication::palette());
    QTest::newRow("the style's own") << QApplication::palette();
}

// The rows of channels that did not answer the check were drawn in the
// disabled text colour, light grey on white at 1.9:1.
void SchemePalettesTest::dimmedRowsAreReadableAndStillDimmed()
{
    QFETCH(QPalette, palette);
    const QColor base = palette.color(QPalette::Base);
    const QColor dimmed = ReadableDimmedText(palette);
    QVERIFY2(ContrastRatio(dimmed, base) >= kReadableContrast,
             qPrintable(QStringLiteral("%1 on %2").arg(dimmed.name(), base.name())));
    // Dimmed, not merely another text colour: nearer the background than the
    // text is, and by a margin the eye sees.
    QVERIFY(ContrastRatio(palette.color(QPalette::Text), base) > 1.5 * ContrastRatio(dimmed, base));
}

// A desktop that prefers light (or nothing) sees the program as it always
// was: the roles that were readable keep their colours.
void SchemePalettesTest::lightKeepsTheStylesLook()
{
    const QPalette light = LightPalette(m_style);
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::AlternateBase, QPalette::Text,
          QPalette::Button, QPalette::ButtonText, QPalette::Link, QPalette::HighlightedText, QPalette::Light,
          QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (group == QPalette::Disabled &&
                (role == QPalette::Text || role == QPalette::WindowText || role == QPalette::ButtonText))
                continue;  // made readable, see below
            QCOMPARE(light.color(group, role), m_style.color(group, role));
        }
    }
    // What had to change changed no more than needed: the selection stays of
    // the same hue, only darker.
    const QColor selection = m_style.color(QPalette::Active, QPalette::Highlight);
    const QColor repaired = light.color(QPalette::Active, QPalette::Highlight);
    QVERIFY(qAbs(selection.hslHue() - repaired.hslHue()) <= 3);
    QVERIFY(repaired.lightness() <= selection.lightness());
    QVERIFY(ContrastRatio(light.color(QPalette::HighlightedText), repaired) < kReadableContrast + 0.3);
}

// Another style's palette, with pale grey text and a pale link: each is made
// readable against its own background, towards black, not somewhere else.
void SchemePalettesTest::lightRepairsWhatAStyleLeavesUnreadable()
{
    QPalette pale = m_style;
    pale.setColor(QPalette::Base, Qt::white);
    pale.setColor(QPalette::Text, QColor(170, 170, 170));
    pale.setColor(QPalette::Link, QColor(120, 170, 255));
    pale.setColor(QPalette::Highlight, QColor(150, 200, 255));
    pale.setColor(QPalette::HighlightedText, Qt::white);
    const QPalette light = LightPalette(pale);
    for (const QPalette::ColorRole text : {QPalette::Text, QPalette::Link}) {
        const QColor repaired = light.color(QPalette::Active, text);
        QVERIFY(ContrastRatio(repaired, Qt::white) >= kReadableContrast);
        QVERIFY(repaired.lightness() < pale.color(text).lightness());
    }
    QVERIFY(ContrastRatio(light.color(QPalette::Active, QPalette::Highlight), Qt::white) >= kReadableContrast);
    QCOMPARE(light.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
}

}  // namespace vantelo

QTEST_MAIN(vantelo::SchemePalettesTest)
#include "scheme_palettes_test.moc"
