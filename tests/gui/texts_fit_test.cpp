// SPDX-License-Identifier: GPL-3.0-or-later
// Every pack under res/Languages, found by listing the folder, in every window
// at its default size: each visible label, button and tab shows its whole text,
// and nothing lies outside the window. Started in the pack and switched to it
// while running, since a switch measures the texts anew. CTest runs it at
// scale 1 and 2. A picture of each window goes to build/screenshots/texts.

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "core/app/settings_store.h"
#include "gui/app/channel_overlay.h"
#include "gui/browser/channel_search_window.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/donate_dialog.h"
#include "gui/lang/language_dialog.h"
#include "support/language_switch.h"
#include "support/main_window_fixture.h"

namespace vantelo {

using test::MainWindowFixture;

namespace {

// Checks, for each language pack folder and for both starting in the pack and switching to it,
// that the texts of the main window, the channel window's two tabs, the language, about and donate
// dialogs, the search window and the overlay all fit. A check is chosen by widget type. When a
// widget's text fits, the widget is then checked for lying outside its window. Menus get their own
// check of bar titles and popup widths. Every problem is gathered into one list and the test fails
// once at the end, so a single run reports every cut text. Each window is grabbed into a PNG under
// this folder.
const QString kScreenshots = QStringLiteral(VANTELO_BINARY_DIR "/screenshots/texts");

// The text as drawn: a single '&' marks the mnemonic and takes no room.
QString DrawnText(const QString& text)
{
    QString drawn = text;
    // The doubled ampersand is parked as a placeholder first so that removing single marks keeps
    // it: "Save && &Quit" becomes "Save \x01 Quit", then "Save & Quit".
    drawn.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    drawn.remove(QLatin1Char('&'));
    drawn.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return drawn;
}

int LongestWordWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    // Splitting on spaces only, skipping empty parts, so runs of spaces add no words; an empty
    // text gives 0.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// Why a label does not show all of its text; empty when it does.
QString LabelProblem(const QLabel& label)
{
    if (label.wordWrap()) {
        // For a wrapping label the size hint is no measure, so the height the text needs at the
        // current width is asked instead.
        const int needed = label.heightForWidth(label.width());
        if (needed > label.height())
            return QStringLiteral("wraps into %1 pixels of height, has %2").arg(needed).arg(label.height());
        // Wrapping cannot break inside a word, so a word wider than the contents rectangle is cut
        // even when the height fits.
        const int word = LongestWordWidth(label.fontMetrics(), label.text());
        if (word > label.contentsRect().width())
            return QStringLiteral("has a word %1 pixels wide, room for %2").arg(word).arg(label.contentsRect().width());
        return {};
    }
    // Without wrapping the label needs its whole size hint, in both width and height.
    const QSize needed = label.sizeHint();
    if (needed.width() > label.width() || needed.height() > label.height())
        return QStringLiteral("needs %1x%2, has %3x%4")
            .arg(needed.width())
            .arg(needed.height())
            .arg(label.width())
            .arg(label.height());
    return {};
}

// A push button draws its text centred in its contents rectangle. Its size
// hint is no measure: the style asks a minimum width of any button with text.
QString PushButtonProblem(const QPushButton& button)
{
    QStyleOptionButton option;
    // The option carries the button's state and default flags as the button itself would, since
    // the style may size the contents rectangle by them.
    option.initFrom(&button);
    option.text = button.text();
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // Only the text as drawn is measured, with mnemonic marks removed; an icon's width is not
    // counted.
    const int needed = button.fontMetrics().horizontalAdvance(DrawnText(button.text()));
    if (needed > room.width())
        return QStringLiteral("needs %1 pixels for its text, has %2").arg(needed).arg(room.width());
    return {};
}

QString ToolButtonProblem(const QToolButton& button)
{
    // An icon-only button has no text that could be cut.
    if (button.toolButtonStyle() == Qt::ToolButtonIconOnly)
        return {};
    const QSize needed = button.sizeHint();
    if (needed.width() > button.width())
        return QStringLiteral("needs %1 pixels, has %2").arg(needed.width()).arg(button.width());
    return {};
}

// Tabs as wide as their texts, all of them in the strip.
QString TabBarProblem(const QTabBar& tabs)
{
    const int needed = tabs.sizeHint().width();
    if (needed > tabs.width())
        return QStringLiteral("needs %1 pixels for its tabs, has %2").arg(needed).arg(tabs.width());
    return {};
}

// The part of a widget not shown because it lies outside a parent.
QString ClippedProblem(const QWidget& widget, const QWidget& window)
{
    // The widget's rectangle in window coordinates is cut down by each ancestor's rectangle; any
    // shrinking means part of it is hidden.
    QRect shown = QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    const QRect whole = shown;
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        // The window is the origin. The loop stops there, so a dialog's own parent window never
        // clips it.
        const QPoint at = parent == &window ? QPoint(0, 0) : parent->mapTo(&window, QPoint(0, 0));
        shown &= QRect(at, parent->size());
        if (parent == &window)
            break;
    }
    if (shown == whole)
        return {};
    return QStringLiteral("lies at (%1, %2) %3x%4, outside the window or its parent")
        .arg(whole.x())
        .arg(whole.y())
        .arg(whole.width())
        .arg(whole.height());
}

QString WidgetName(const QWidget& widget)
{
    // Class name, object name and text together, so a failure message points at the very widget.
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty())
        name += QLatin1Char(' ') + widget.objectName();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        name += QStringLiteral(" \"%1\"").arg(label->text());
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

// Every visible label, button and tab strip of a shown window.
QStringList CutTexts(const QWidget& window)
{
    QStringList problems;
    // findChildren searches the whole tree, and widgets hidden within the window, such as the page
    // of the other tab, are skipped.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        QString problem;
        // Labels without text are skipped, and widgets of other types get no clipping check
        // either.
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty())
            problem = LabelProblem(*label);
        else if (const auto* push = qobject_cast<const QPushButton*>(widget))
            problem = PushButtonProblem(*push);
        else if (const auto* tool = qobject_cast<const QToolButton*>(widget))
            problem = ToolButtonProblem(*tool);
        else if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            problem = TabBarProblem(*tabs);
        else
            continue;
        // Clipping is tested only once the text fits, so each widget reports at most one problem.
        if (problem.isEmpty())
            problem = ClippedProblem(*widget, window);
        if (!problem.isEmpty())
            problems << QStringLiteral("%1: %2 %3").arg(window.objectName(), WidgetName(*widget), problem);
    }
    return problems;
}

// The menu bar shows every title in the window (none pushed into its overflow
// menu), and each popup is as wide as its widest item.
QStringList CutMenuTexts(const CLuvaneDlg& window)
{
    QStringList problems;
    QMenuBar* bar = window.menuBarWidget();
    for (QAction* title : bar->actions()) {
        // A title the bar could not place has an empty geometry or one outside the bar.
        const QRect at = bar->actionGeometry(title);
        if (at.isEmpty() || !bar->rect().contains(at))
            problems << QStringLiteral("menu bar: \"%1\" is not shown in a bar %2 pixels wide")
                            .arg(title->text())
                            .arg(bar->width());
    }
    // The context menu and popups 0 to 3 are checked.
    QList<QMenu*> menus{window.contextMenu()};
    for (int i = 0; i < 4; ++i)
        menus << window.popup(i);
    for (QMenu* menu : menus) {
        // Showing the popup lays it out, so its real width can be compared with its hint; it is
        // hidden before the next.
        menu->popup(QPoint(0, 0));
        if (menu->width() < menu->sizeHint().width())
            problems << QStringLiteral("menu \"%1\": needs %2 pixels, has %3")
                            .arg(menu->title())
                            .arg(menu->sizeHint().width())
                            .arg(menu->width());
        menu->hide();
    }
    return problems;
}

QString Shot(const QString& pack, const QString& how, const QString& what)
{
    // Without QT_SCALE_FACTOR the scale is named 1, so file names from the runs at scale 1 and 2
    // differ.
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    return kScreenshots + QStringLiteral("/%1-%2-scale%3-%4.png").arg(pack, how, scale, what);
}

}  // namespace

class TextsFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextIsShownWhole_data();
    void everyTextIsShownWhole();
};

void TextsFitTest::initTestCase()
{
    QVERIFY(QDir().mkpath(kScreenshots));
}

void TextsFitTest::everyTextIsShownWhole_data()
{
    QTest::addColumn<QString>("pack");
    QTest::addColumn<bool>("switched");
    // Pack folders are sorted by name, and each gives two rows: one started in it and one switched
    // to it.
    const QStringList packs =
        QDir(test::kShippedLanguages).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& pack : packs) {
        QTest::newRow(qPrintable(pack + QStringLiteral(", started in it"))) << pack << false;
        QTest::newRow(qPrintable(pack + QStringLiteral(", switched to"))) << pack << true;
    }
}

void TextsFitTest::everyTextIsShownWhole()
{
    QFETCH(QString, pack);
    QFETCH(bool, switched);
    const QString how = switched ? QStringLiteral("switched") : QStringLiteral("started");
    MainWindowFixture fixture;
    SettingsRecord settings;
    // Switched rows start in English and change language while running; both kinds must end in the
    // pack.
    settings.language = switched ? QStringLiteral("English") : pack;
    QVERIFY(fixture.StoreSettings(settings));
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    if (switched)
        test::ChooseLanguage(*window, pack);
    QCOMPARE(window->settings().language, pack);
    // Any message from the prompter fails the row, showing the first one's text.
    QVERIFY2(fixture.prompter.messages.isEmpty(), qPrintable(fixture.prompter.messages.value(0).text));

    // The menus are checked before anything else is opened over the main window.
    QStringList problems = CutMenuTexts(*window);
    window->grab().save(Shot(pack, how, QStringLiteral("main")));

    CChannelDlg& channels = *window->channelWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&channels));
    auto* tabs = channels.findChild<QTabBar*>(QStringLiteral("tabs"));
    // Each tab shows different widgets, so both are measured and photographed.
    for (const int tab : {0, 1}) {
        tabs->setCurrentIndex(tab);
        problems << CutTexts(channels);
        channels.grab().save(Shot(pack, how, QStringLiteral("channels-tab%1").arg(tab)));
    }

    const LanguageTexts& texts = window->languageTexts();
    // Each dialog is shown so its widgets have real sizes, then measured, photographed and hidden
    // again before the next.
    CLanguageDlg language(texts, test::kShippedLanguages, window.get());
    language.OnInitDialog();
    language.show();
    problems << CutTexts(language);
    language.grab().save(Shot(pack, how, QStringLiteral("language")));
    language.hide();

    CAboutDlg about(texts, fixture.shell, fixture.prompter, window.get());
    about.OnInitDialog();
    about.show();
    problems << CutTexts(about);
    about.grab().save(Shot(pack, how, QStringLiteral("about")));
    about.hide();

    CDonateDlg donate(texts, fixture.shell, window.get());
    donate.OnInitDialog();
    donate.show();
    problems << CutTexts(donate);
    donate.grab().save(Shot(pack, how, QStringLiteral("donate")));
    donate.hide();

    // The search window, holding results, and the full-screen overlay saying
    // why a channel failed: the longest of its status lines.
    ChannelSearchWindow& search = *window->searchWindow();
    // A query that finds channels, so the results list holds rows to measure.
    window->television()->OpenSearch(QStringLiteral("sport"));
    QVERIFY(QTest::qWaitForWindowExposed(&search));
    problems << CutTexts(search);
    search.grab().save(Shot(pack, how, QStringLiteral("search")));
    search.hide();

    StreamStatus failed;
    failed.state = StreamState::Failed;
    failed.failure = {.reason = FailureReason::CertificateInvalid, .detail = QStringLiteral("peer certificate failed verification")};
    ChannelOverlay& overlay = *window->overlay();
    // Flash shows the overlay with a channel name and the failure's status line, which is
    // translated through the player section of the pack.
    overlay.Flash(ChannelText(window->channelNames(), MakeChannelCode(9, 0)), StatusText(failed, texts.named(kPlayerSection)));
    QVERIFY(QTest::qWaitForWindowExposed(&overlay));
    problems << CutTexts(overlay);
    overlay.grab().save(Shot(pack, how, QStringLiteral("overlay")));
    // The overlay is withdrawn before the window it belongs to is destroyed.
    overlay.Withdraw();

    // The single check at the end lists every problem, one per line.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

}  // namespace vantelo

QTEST_MAIN(vantelo::TextsFitTest)
#include "texts_fit_test.moc"
