// SPDX-License-Identifier: GPL-3.0-or-later
// The player's control bar on the offscreen platform: its words come from the
// pack's Player section, English where a pack has none, and every button has
// a name a screen reader can say.

#include <algorithm>

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "core/lang/load_language.h"
#include "player/player_control_bar.h"
#include "support/language_folder.h"
#include "support/recording_prompter.h"

namespace vantelo {

namespace {

const QString kShippedPacks = QStringLiteral(VANTELO_SOURCE_DIR "/res/Languages");

LanguageTexts LoadPack(const QString& root, const QString& pack)
{
    QString language = pack;
    LanguageTexts texts;
    test::RecordingPrompter prompter;
    if (!LoadLanguage(language, texts, prompter, root) || !prompter.messages.isEmpty())
        qFatal("the pack %s did not load", qPrintable(pack));
    return texts;
}

// Each button's tooltip and the name a screen reader says for it.
QStringList ButtonWords(const PlayerControlBar& bar)
{
    QStringList words;
    for (const char* name : {"playPause", "stop", "mute", "fullScreen"}) {
        auto* button = bar.findChild<QToolButton*>(QString::fromLatin1(name));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        words << button->toolTip() + QStringLiteral(" / ") + accessible->text(QAccessible::Name);
    }
    return words;
}

QString StatusLine(const PlayerControlBar& bar)
{
    return bar.statusText();
}

const StreamStatus kNotFound{.state = StreamState::Failed,
                             .failure = {.reason = FailureReason::HttpError, .detail = QStringLiteral("404")}};

}  // namespace

class ControlBarTest : public QObject {
    Q_OBJECT

private slots:
    void aPackWithoutThePlayerSectionShowsEnglish();
    void aLanguageSwitchSaysTheStatusAgain();
    void everyButtonHasANameThatFollowsItsState();
    void statusLineWasCutMidWordWithoutAnEllipsis();
    void iconsStayVisibleOnDarkButtons();
};

// An older pack: the shipped German one without the section. No warning, and
// the bar speaks English.
void ControlBarTest::aPackWithoutThePlayerSectionShowsEnglish()
{
    QFile german(kShippedPacks + QStringLiteral("/Deutsch/Main.xml"));
    QVERIFY(german.open(QIODevice::ReadOnly));
    QByteArray main = german.readAll();
    const qsizetype start = main.indexOf("<Player>");
    const qsizetype end = main.indexOf("</Player>") + qsizetype(sizeof("</Player>") - 1);
    QVERIFY(start > 0 && end > start);
    main.remove(start, end - start);
    test::LanguageFolder packs;
    packs.write(QStringLiteral("Deutsch"), QStringLiteral("Main.xml"), main);
    const LanguageTexts texts = LoadPack(packs.root(), QStringLiteral("Deutsch"));
    QCOMPARE(texts.text(Section::ChannelsDialog, 1), QStringLiteral("Katalog"));

    PlayerControlBar bar(nullptr);
    bar.SetTexts(texts.named(kPlayerSection));
    bar.ShowStatus(kNotFound);
    QCOMPARE(ButtonWords(bar), (QStringList{"Play / Play", "Stop / Stop", "Mute / Mute", "Full screen / Full screen"}));
    QCOMPARE(StatusLine(bar), QStringLiteral("Failed: HTTP error 404 (Not Found)"));
}

// The status line once stayed English whatever the language.
void ControlBarTest::aLanguageSwitchSaysTheStatusAgain()
{
    PlayerControlBar bar(nullptr);
    bar.SetTexts(LoadPack(kShippedPacks, QStringLiteral("English")).named(kPlayerSection));
    bar.ShowStatus(kNotFound);
    QCOMPARE(StatusLine(bar), QStringLiteral("Failed: HTTP error 404 (Not Found)"));

    bar.SetTexts(LoadPack(kShippedPacks, QStringLiteral("Deutsch")).named(kPlayerSection));
    QCOMPARE(StatusLine(bar), QStringLiteral("Fehler: HTTP-Fehler 404 (Nicht gefunden)"));
    QCOMPARE(ButtonWords(bar).first(), QStringLiteral("Abspielen / Abspielen"));

    bar.SetTexts(LoadPack(kShippedPacks, QString::fromUtf8("Français")).named(kPlayerSection));
    QCOMPARE(StatusLine(bar), QString::fromUtf8("Échec : erreur HTTP 404 (introuvable)"));
    bar.ShowStatus({.state = StreamState::Buffering, .bufferingPercent = 35});
    QCOMPARE(StatusLine(bar), QString::fromUtf8("Mise en mémoire tampon 35 %"));
}

// Screen readers once said nothing for the bar's icon-only buttons.
void ControlBarTest::everyButtonHasANameThatFollowsItsState()
{
    PlayerControlBar bar(nullptr);
    for (QToolButton* button : bar.findChildren<QToolButton*>()) {
        QVERIFY(button->text().isEmpty());
        QVERIFY2(!QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty(),
                 qPrintable(button->objectName()));
    }
    bar.ShowPlaying(true);
    bar.ShowMuted(true);
    QCOMPARE(ButtonWords(bar),
             (QStringList{"Pause / Pause", "Stop / Stop", "Sound on / Sound on", "Full screen / Full screen"}));
    QAccessibleInterface* volume = QAccessible::queryAccessibleInterface(bar.findChild<QWidget*>(QStringLiteral("volume")));
    QCOMPARE(volume->text(QAccessible::Name), QStringLiteral("Volume"));
}

// "…peer certificate fa": a long reason was cut by the bar's edge with no
// sign that more follows. Now it ends in "…", and the whole is its tooltip.
void ControlBarTest::statusLineWasCutMidWordWithoutAnEllipsis()
{
    PlayerControlBar bar(nullptr);
    const StreamStatus certificate{
        .state = StreamState::Failed,
        .failure = {.reason = FailureReason::CertificateInvalid, .detail = QStringLiteral("peer certificate failed verification")}};
    bar.ShowStatus(certificate);
    const QString whole = bar.statusText();
    auto* line = bar.findChild<QLabel*>(QStringLiteral("status"));

    bar.resize(260, 30);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QVERIFY(line->fontMetrics().horizontalAdvance(whole) > line->contentsRect().width());
    QVERIFY2(line->text().endsWith(QChar(0x2026)), qPrintable(line->text()));
    QVERIFY(whole.startsWith(line->text().chopped(1)));
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
    QCOMPARE(line->toolTip(), whole);
    QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), whole);

    // Room again: the whole text, no ellipsis.
    bar.resize(1200, 30);
    QTRY_COMPARE(line->text(), whole);
}

// The style's icons are black glyphs: on a dark desktop's buttons the play,
// stop and full-screen buttons were all but invisible. In a dark palette they
// take its button text colour, also when the palette changes while shown, and
// the state's icon (pause, muted) follows too; a light palette keeps them.
void ControlBarTest::iconsStayVisibleOnDarkButtons()
{
    const auto lightest = [](const QToolButton& button) {
        const QImage image = button.icon().pixmap(16, 16).toImage();
        int found = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 128)
                    found = std::max(found, pixel.lightness());
            }
        }
        return found;
    };
    PlayerControlBar bar(nullptr);
    const QStringList names{"playPause", "stop", "fullScreen"};
    for (const QString& name : names)  // dark glyphs, as the style draws them
        QVERIFY2(lightest(*bar.findChild<QToolButton*>(name)) < 100, qPrintable(name));
    QPalette dark = bar.palette();
    dark.setColor(QPalette::Button, QColor(55, 55, 55));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    bar.setPalette(dark);
    bar.ShowPlaying(true);
    for (const QString& name : names)
        QVERIFY2(lightest(*bar.findChild<QToolButton*>(name)) >= 200, qPrintable(name));

    bar.setPalette(QPalette());
    bar.ShowPlaying(false);
    for (const QString& name : names)
        QVERIFY2(lightest(*bar.findChild<QToolButton*>(name)) < 100, qPrintable(name));
}

}  // namespace vantelo

QTEST_MAIN(vantelo::ControlBarTest)
#include "control_bar_test.moc"
