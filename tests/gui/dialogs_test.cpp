// SPDX-License-Identifier: GPL-3.0-or-later
// The language dialog and the language switch, the About and the donation
// dialogs, on the offscreen platform with recording prompter, shell and player.

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "core/app/settings_store.h"
#include "core/platform/event_guard.h"
#include "gui/app/product_config.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/donate_dialog.h"
#include "gui/lang/language_dialog.h"
#include "gui/platform/dialog_units.h"
#include "support/file_bytes.h"
#include "support/icon_pixels.h"
#include "support/language_dialog_fixture.h"
#include "support/language_folder.h"
#include "support/language_switch.h"
#include "support/main_window_fixture.h"

namespace vantelo {

using test::ChooseLanguage;
using test::MainWindowFixture;
using test::WhenDialogOpens;

namespace {

// Finds a menu entry by its object name, "command" followed by the decimal command number,
// searching the menu's whole child tree. It returns nullptr when no such entry exists, so callers
// check the result before using it.
QAction* MenuAction(QMenu& menu, int command)
{
    return menu.findChild<QAction*>(QStringLiteral("command%1").arg(command));
}

// Lists the subfolder names under the shipped languages directory, sorted by name and without "."
// and "..". Files at that level are skipped. Each folder becomes one data row in the data-driven
// tests, so adding a pack folder adds a test row.
QStringList ShippedPacks()
{
    return QDir(test::kShippedLanguages).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// Qt Test runs each private slot as a test function in declaration order. A slot ending in _data
// supplies the rows for the slot of the same name without that suffix.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void languageDialogListsEveryFolderInOrder();
    void okFollowsTheSelectionAndTakesTheSelectionMark();
    void shortLanguagesDialogSectionStillOpens();
    void switchingChangesEveryText_data();
    void switchingChangesEveryText();
    void qtsOwnTextsStayedEnglish_data();
    void qtsOwnTextsStayedEnglish();
    void aPackWithoutMainXmlWarnsAndSettlesOnEnglish();
    void choosingTheCurrentLanguageRebuildsAndCancelChangesNothing();
    void noReadablePackKeepsTheCurrentTexts();
    void languageSwitchFreedTheMenusWhileTheirActionRan_data();
    void languageSwitchFreedTheMenusWhileTheirActionRan();
    void aboutLinkIsHitExactlyOverTheAddress();
    void aboutsWrappedThanksTouchedTheLineBelow_data();
    void aboutsWrappedThanksTouchedTheLineBelow();
    void aboutOpensTheMailProgramAndTheDonationDialog();
    void aboutMailLinkOpensFromTheKeyboard();
    void aboutMailLinkTakesTheDesktopsLinkColour();
    void donationButtonsOpenTheirOwnPages();
};

void DialogsTest::languageDialogListsEveryFolderInOrder()
{
    test::LanguageFolder packs;
    // Written in an order unlike the sorted one; one hidden folder, one file.
    for (const char* name : {"Zulu", "Deutsch", ".hidden", "English", "Ärger"})
        packs.write(QString::fromUtf8(name), QStringLiteral("Main.xml"), "<L/>");
    // Puts a second file inside the English folder. The folder must still appear once, because
    // only the folder names count.
    QFile(test::kShippedLanguages + QStringLiteral("/English/Main.xml")).copy(packs.root() + QStringLiteral("/English/Main.xml.bak"));
    // An empty file at the top level, not a folder, which must not appear in the list.
    QFile stray(packs.root() + QStringLiteral("/readme.txt"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    // Only Deutsch gets a flag icon. This lets the test tell an icon that draws pixels from one
    // that draws nothing.
    QVERIFY(QFile::copy(QStringLiteral(VANTELO_BINARY_DIR "/Languages/Deutsch/Flag.ico"),
                        packs.root() + QStringLiteral("/Deutsch/Flag.ico")));

    test::OpenedLanguageDialog opened(packs.root());
    CLanguageDlg& dialog = opened.dialog;
    QListWidget* list = opened.list;
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    // The expected order puts ".hidden" first and "Ärger" last. In code points, '.' (U+002E) comes
    // before every letter and 'Ä' (U+00C4) comes after 'Z' (U+005A). That is plain code-point
    // order, not a locale collation, and the hidden folder is listed like any other.
    QCOMPARE(shown, (QStringList{".hidden", "Deutsch", "English", "Zulu", QString::fromUtf8("Ärger")}));
    QVERIFY(test::DrawsSomething(list->findItems(QStringLiteral("Deutsch"), Qt::MatchExactly).first()->icon()));
    QVERIFY(!test::DrawsSomething(list->findItems(QStringLiteral("Zulu"), Qt::MatchExactly).first()->icon()));
    // Nothing is preselected, so OK starts with no choice to take.
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Language"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("Select language:"));
}

void DialogsTest::okFollowsTheSelectionAndTakesTheSelectionMark()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    // The dialog is built from the running window's texts and the shipped folder, and parented to
    // the window.
    CLanguageDlg dialog(window->languageTexts(), test::kShippedLanguages, window.get());
    dialog.OnInitDialog();
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("languageList"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
    // With no selection, OK is disabled.
    QVERIFY(!ok->isEnabled());
    QCOMPARE(ok->text(), QStringLiteral("OK"));

    QListWidgetItem* deutsch = list->findItems(QStringLiteral("Deutsch"), Qt::MatchExactly).first();
    QListWidgetItem* english = list->findItems(QStringLiteral("English"), Qt::MatchExactly).first();
    // Making an item current also selects it, which enables OK. Deselecting disables OK again even
    // though Deutsch stays the current item, so OK follows the selection and not the current item.
    list->setCurrentItem(deutsch);
    QVERIFY(ok->isEnabled());
    deutsch->setSelected(false);
    QVERIFY(!ok->isEnabled());

    // Two selected: the one clicked last, at the selection mark, is taken.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(english).center());
    // The Ctrl modifier adds to the selection instead of replacing it. Two items are selected, and
    // Deutsch is the current item.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(deutsch).center());
    QCOMPARE(list->selectedItems().size(), 2);
    QTest::mouseClick(ok, Qt::LeftButton);
    // A mouse click on OK must accept the dialog, not just close it.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.language(), QStringLiteral("Deutsch"));
}

void DialogsTest::shortLanguagesDialogSectionStillOpens()
{
    MainWindowFixture fixture;
    LanguageTexts texts;
    // Only three entries are given for the section. The dialog must work with just these.
    for (const char* text : {"Sprache", "Sprache wählen:", "OK"})
        texts.section(Section::LanguagesDialog).append(QString::fromUtf8(text));
    CLanguageDlg dialog(texts, test::kShippedLanguages, nullptr);
    // Initialisation runs under the guard with the fixture's prompter. The guard's result must be
    // false and exactly one message must be recorded. The title and OK text still come from the
    // three entries given.
    QVERIFY(!RunGuarded(fixture.prompter, [&dialog] { dialog.OnInitDialog(); }));
    QCOMPARE(fixture.prompter.messages.size(), 1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sprache"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("ok"))->text(), QStringLiteral("OK"));
    // The list stays empty after the short section.
    QCOMPARE(dialog.findChild<QListWidget*>(QStringLiteral("languageList"))->count(), 0);
}

void DialogsTest::switchingChangesEveryText_data()
{
    // One row per shipped pack, with the pack's folder name as the row tag.
    QTest::addColumn<QString>("language");
    for (const QString& pack : ShippedPacks())
        QTest::newRow(qPrintable(pack)) << pack;
}

// Through every shipped pack and back to English: the menus, the tree and the
// channel window all speak the new language, and the favourites keep their names.
void DialogsTest::switchingChangesEveryText()
{
    QFETCH(QString, language);
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    CChannelDlg* channels = window->channelWindow();
    auto* tree = channels->findChild<QTreeWidget*>(QStringLiteral("catalogueTree"));
    // Selects the first child of the second top-level item and plays it. The name read right after
    // this, while still in English, is the expected name for the favourite and the window title in
    // every language.
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    channels->OnCommand(ID_CHANNEL_PLAY);
    const QString englishName = channels->currentName();
    // Switches to the second tab before adding the favourite. The later check that tab 1 stays
    // current shows the rebuild keeps the tab choice.
    channels->findChild<QTabBar*>(QStringLiteral("tabs"))->setCurrentIndex(1);
    channels->OnCommand(ID_FAVORITE_ADD);
    // Sets an option whose check mark must still be shown on the rebuilt menu after each switch.
    window->OnCommand(ID_ORIGINAL_SIZE);

    // Each row switches to its pack and then back to English. The English row therefore chooses
    // the current language twice, which also covers a rebuild to the same language.
    for (const QString& step : {language, QStringLiteral("English")}) {
        ChooseLanguage(*window, step);
        QCOMPARE(window->settings().language, step);
        // A switch to a shipped pack must show no message. If one appears, its text is printed
        // with the failure.
        QVERIFY2(fixture.prompter.messages.isEmpty(), qPrintable(fixture.prompter.messages.value(0).text));
        const LanguageTexts& texts = window->languageTexts();
        QCOMPARE(window->menuBarWidget()->actions()[0]->text(), texts.text(Section::MainMenu, 0));
        // The pack supplies only the label. The "\tSpace" shortcut text must be appended after it.
        QCOMPARE(window->popup(1)->actions()[0]->text(), texts.text(Section::MainMenu, 5) + QStringLiteral("\tSpace"));
        QCOMPARE(window->contextMenu()->actions().last()->text(), texts.text(Section::ContexMenu, 9));
        QVERIFY2(window->popup(1)->actions()[4]->isChecked(), "check marks follow the current options");
        QVERIFY(!texts.named(kPlayerSection).isEmpty());
        QVERIFY2(MainWindowFixture::Player(*window)->texts == texts.named(kPlayerSection), "the player speaks the new language");
        QCOMPARE(channels->windowTitle(), texts.text(Section::ChannelsDialog, 0));
        auto* tabs = channels->findChild<QTabBar*>(QStringLiteral("tabs"));
        QCOMPARE(tabs->tabText(0), texts.text(Section::ChannelsDialog, 1));
        QCOMPARE(tabs->currentIndex(), 1);
        auto* play = channels->findChild<QToolButton*>(QStringLiteral("command125"));
        QCOMPARE(play->text(), texts.text(Section::ChannelsDialog, 3));
        // The play bar is resized to the button's new width, since the translated label changes
        // the button's size.
        QCOMPARE(channels->playBarWidth(), play->width());
        QCOMPARE(channels->findChild<QToolButton*>(QStringLiteral("command129"))->toolTip(),
                 texts.text(Section::ChannelsDialog, 8));
        QCOMPARE(tree->topLevelItem(0)->text(0), texts.text(Section::Groups, 0));
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), texts.text(Section::Countries, 3));
        // Items whose UserRole code is nonzero are channel leaves, and each must show its name
        // from the current channel-name table. Group and country items carry code 0 and are
        // skipped. The count must be the same in every language.
        int leaves = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const ChannelCode code = (*it)->data(0, Qt::UserRole).toUInt();
            if (code != 0) {
                QCOMPARE((*it)->text(0), ChannelText(window->channelNames(), code));
                ++leaves;
            }
        }
        QCOMPARE(leaves, 408);
        auto* favourites = channels->findChild<QTreeWidget*>(QStringLiteral("favoritesList"));
        // The favourite keeps the name it was added under, and the window title keeps the playing
        // channel's English name. Neither is retranslated.
        QCOMPARE(favourites->topLevelItem(0)->text(0), englishName);
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo - ") + englishName);
    }
}

void DialogsTest::qtsOwnTextsStayedEnglish_data()
{
    QTest::addColumn<QString>("language");
    // English is left out because every entry is compared against the English baseline and must
    // differ from it.
    for (const QString& pack : ShippedPacks()) {
        if (pack != QStringLiteral("English"))
            QTest::newRow(qPrintable(pack)) << pack;
    }
}

// The context menus of the description box and the search field (Undo …
// Select All) were English in every pack: Qt's own texts now follow the
// pack's locale, at the start and after a switch.
void DialogsTest::qtsOwnTextsStayedEnglish()
{
    QFETCH(QString, language);
    const auto menuTexts = [](CLuvaneDlg& window) {
        auto* description = window.channelWindow()->findChild<QPlainTextEdit*>(QStringLiteral("description"));
        // createStandardContextMenu hands ownership of the new menu to the caller. The unique_ptr
        // deletes it when the lambda returns.
        std::unique_ptr<QMenu> menu(description->createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            // Separators have no text. Only labelled entries are compared.
            if (!action->isSeparator())
                texts << action->text();
        }
        return texts;
    };
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    const QStringList english = menuTexts(*window);
    // Confirms the baseline really is English. Otherwise the inequality checks below would prove
    // nothing.
    QVERIFY2(english.join(QLatin1Char(' ')).contains(QStringLiteral("Select All")), qPrintable(english.join(QLatin1Char(' '))));

    ChooseLanguage(*window, language);
    const QStringList translated = menuTexts(*window);
    // Both menus must have the same entries in the same order. Each translated entry must differ
    // from its English one, so a pack whose word equals the English word for an entry would fail
    // here.
    QCOMPARE(translated.size(), english.size());
    for (qsizetype i = 0; i < english.size(); ++i)
        QVERIFY2(translated[i] != english[i], qPrintable(english[i] + QStringLiteral(" stayed English")));

    // The next start in that language speaks it from the beginning.
    window->close();
    window.reset();
    auto again = fixture.Make();
    QVERIFY(again->OnInitDialog());
    QCOMPARE(menuTexts(*again), translated);
    ChooseLanguage(*again, QStringLiteral("English"));
    // Switching back to English must give exactly the baseline texts again.
    QCOMPARE(menuTexts(*again), english);
}

void DialogsTest::aPackWithoutMainXmlWarnsAndSettlesOnEnglish()
{
    test::LanguageFolder packs;
    packs.copyShipped(QStringLiteral("English"));
    // The Klingon folder has a channel file but no Main.xml.
    packs.write(QStringLiteral("Klingon"), QStringLiteral("Channels.xml"), "<C/>");
    MainWindowFixture fixture;
    auto window = fixture.Make(packs.root());
    QVERIFY(window->OnInitDialog());
    ChooseLanguage(*window, QStringLiteral("Klingon"));
    // One warning with a fixed English text and caption, after which the program falls back to
    // English.
    QCOMPARE(fixture.prompter.messages.size(), 1);
    QCOMPARE(fixture.prompter.messages[0].caption, QStringLiteral("Warning"));
    QCOMPARE(fixture.prompter.messages[0].text,
             QStringLiteral("Cannot open Klingon language file, will be used English."));
    // The setting itself is reset to English, not just the texts. The close and reload below show
    // that this is what gets saved.
    QCOMPARE(window->settings().language, QStringLiteral("English"));
    QCOMPARE(window->popup(3)->actions()[0]->text(), QStringLiteral("&About Vantelo..."));
    window->close();
    SettingsRecord saved;
    QVERIFY(LoadSettings(fixture.appData() + QStringLiteral("/Settings.xml"), saved));
    QCOMPARE(saved.language, QStringLiteral("English"));
}

void DialogsTest::choosingTheCurrentLanguageRebuildsAndCancelChangesNothing()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    auto* tree = window->channelWindow()->findChild<QTreeWidget*>(QStringLiteral("catalogueTree"));
    // A freshly built tree starts collapsed, so an expanded item shows whether the tree survived.
    tree->topLevelItem(0)->setExpanded(true);
    const QMenu* oldPopup = window->popup(0);
    ChooseLanguage(*window, QStringLiteral("English"));
    // Either the menus were recreated or the tree was rebuilt. Choosing the current language still
    // counts as a switch.
    QVERIFY2(window->popup(0) != oldPopup || !tree->topLevelItem(0)->isExpanded(), "rebuilt");
    QVERIFY2(!tree->topLevelItem(0)->isExpanded(), "the tree was built anew");

    tree->topLevelItem(0)->setExpanded(true);
    const QMenu* popup = window->popup(0);
    // Runs when the next dialog opens. It picks a different language, then cancels.
    WhenDialogOpens([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("languageList"));
        list->setCurrentItem(list->findItems(QStringLiteral("Deutsch"), Qt::MatchExactly).first());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    });
    window->OnCommand(ID_LANGUAGE);
    QCOMPARE(window->settings().language, QStringLiteral("English"));
    // After a cancel, the same menu object remains and the tree keeps its expansion, so nothing
    // was rebuilt.
    QCOMPARE(window->popup(0), popup);
    QVERIFY(tree->topLevelItem(0)->isExpanded());
}

void DialogsTest::noReadablePackKeepsTheCurrentTexts()
{
    test::LanguageFolder packs;
    packs.copyShipped(QStringLiteral("English"));
    // A Main.xml cut off mid-element, which cannot be read.
    packs.write(QStringLiteral("Broken"), QStringLiteral("Main.xml"), "<L><MainMenu>");
    MainWindowFixture fixture;
    auto window = fixture.Make(packs.root());
    QVERIFY(window->OnInitDialog());
    // The English pack goes away while the program runs.
    QVERIFY(QDir(packs.root() + QStringLiteral("/English")).removeRecursively());
    ChooseLanguage(*window, QStringLiteral("Broken"));
    // Two messages are recorded, and the second reports that no language could be read.
    QCOMPARE(fixture.prompter.messages.size(), 2);
    QCOMPARE(fixture.prompter.messages[1].text, QStringLiteral("Cannot open language file. Please reinstall the program."));
    // The setting stays English, and the texts and tree built at startup remain in use.
    QCOMPARE(window->settings().language, QStringLiteral("English"));
    QCOMPARE(window->popup(3)->actions()[0]->text(), QStringLiteral("&About Vantelo..."));
    auto* tree = window->channelWindow()->findChild<QTreeWidget*>(QStringLiteral("catalogueTree"));
    QCOMPARE(tree->topLevelItemCount(), 11);
}

void DialogsTest::languageSwitchFreedTheMenusWhileTheirActionRan_data()
{
    QTest::addColumn<QByteArray>("mainXml");
    QTest::newRow("no sections at all") << QByteArray("<Language/>");
    // The same document as UTF-16 code units in the machine's byte order with no byte-order mark.
    // A string of n characters gives 2n bytes.
    const QString utf16 = QStringLiteral("<Language><MainMenu><Entry>F</Entry></MainMenu></Language>");
    QTest::newRow("UTF-16 without a byte-order mark")
        << QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
    // An internal DOCTYPE subset declaring an entity that the menu entry then uses.
    QTest::newRow("internal DOCTYPE subset the reader stops at")
        << QByteArray("<!DOCTYPE Language [<!ENTITY e \"x\">]><Language><MainMenu><Entry>&e;</Entry></MainMenu>"
                      "</Language>");
}

// Choosing, through the View menu, a pack whose Main.xml gives no menu texts
// once aborted the program with heap corruption: the switch ran inside the
// delivery of the menu's own action and freed the menus under it, and the
// invalid-argument box's event loop then ran on freed objects. The prompter
// here runs an event loop as the real message box does.
void DialogsTest::languageSwitchFreedTheMenusWhileTheirActionRan()
{
    QFETCH(QByteArray, mainXml);
    test::LanguageFolder packs;
    packs.copyShipped(QStringLiteral("English"));
    packs.write(QStringLiteral("Broken"), QStringLiteral("Main.xml"), mainXml);
    // Broken gets the shipped English channel file, so only Main.xml differs between the variants.
    packs.write(QStringLiteral("Broken"), QStringLiteral("Channels.xml"),
                test::ReadBytes(test::kShippedLanguages + QStringLiteral("/English/Channels.xml")));
    MainWindowFixture fixture;
    // The prompter spins an event loop while a message is up. Queued events therefore run during
    // the message, as they would with a real box.
    fixture.prompter.runsEventLoop = true;
    auto window = fixture.Make(packs.root());
    QVERIFY(window->OnInitDialog());

    // The QPointer becomes null when the menu is deleted. This lets the test see the deletion
    // without touching a freed object.
    const QPointer<QMenu> viewMenu = window->popup(2);
    QAction* language = MenuAction(*viewMenu, ID_LANGUAGE);
    QVERIFY(language != nullptr);
    WhenDialogOpens([](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("languageList"));
        // Picks Broken and accepts, inside the delivery of the menu action.
        list->setCurrentItem(list->findItems(QStringLiteral("Broken"), Qt::MatchExactly).first());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    language->trigger();
    // The menus must still exist when trigger returns. The rebuild must not run while the action
    // is being delivered.
    QVERIFY2(!viewMenu.isNull(), "the menus outlive the delivery of their own action");

    // QTRY_ macros process events and poll until the condition holds or the timeout ends. The
    // language change and the menu's deletion happen only once the event loop runs after the
    // action returns.
    QTRY_COMPARE(window->settings().language, QStringLiteral("Broken"));
    QTRY_VERIFY(viewMenu.isNull());
    QCOMPARE(fixture.prompter.messages.size(), 1);
    // The broken pack yields one invalid-argument message.
    QCOMPARE(fixture.prompter.messages[0].text, QStringLiteral("An invalid argument was encountered."));
    // Still running and usable: the channel window plays, and the close saves.
    CChannelDlg* channels = window->channelWindow();
    auto* tree = channels->findChild<QTreeWidget*>(QStringLiteral("catalogueTree"));
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    channels->OnCommand(ID_CHANNEL_PLAY);
    // The player's last recorded call must be a SetUrl, which shows the channel window still
    // reaches the player after the rebuild.
    QVERIFY(MainWindowFixture::Player(*window)->calls.last().startsWith(QStringLiteral("SetUrl ")));
    window->close();
    SettingsRecord saved;
    QVERIFY(LoadSettings(fixture.appData() + QStringLiteral("/Settings.xml"), saved));
    // Unlike a pack missing its Main.xml, this pack name is saved as the language.
    QCOMPARE(saved.language, QStringLiteral("Broken"));
}

void DialogsTest::aboutsWrappedThanksTouchedTheLineBelow_data()
{
    // One row per shipped pack. The wrapping depends on each pack's thanks text.
    QTest::addColumn<QString>("language");
    for (const QString& pack : ShippedPacks())
        QTest::newRow(qPrintable(pack)) << pack;
}

// In Russian the thanks line wraps; its second line lay on the line below.
// Each text is drawn centred in its label; between the thanks and the next
// line stays at least the room the dialog's rows leave between one-line texts.
void DialogsTest::aboutsWrappedThanksTouchedTheLineBelow()
{
    QFETCH(QString, language);
    // Computes the rectangle where the label's text is actually drawn. Wrapped labels take their
    // height from heightForWidth at their width, and others from the size hint. The text is
    // centred vertically. For example, a label 40 pixels high holding 26 pixels of text starts
    // drawing 7 pixels below its top.
    const auto drawnLines = [](const QLabel& label) {
        const int height = label.wordWrap() ? label.heightForWidth(label.width()) : label.sizeHint().height();
        const QRect rect = label.geometry();
        return QRect(rect.left(), rect.top() + (rect.height() - height) / 2, rect.width(), height);
    };
    MainWindowFixture fixture;
    SettingsRecord settings;
    settings.language = language;
    // The language is stored before the window is made, so the window starts in it.
    QVERIFY(fixture.StoreSettings(settings));
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    CAboutDlg about(window->languageTexts(), fixture.shell, fixture.prompter, window.get());
    about.OnInitDialog();
    // Showing the dialog lays it out, so the label geometries are final.
    about.show();
    const QRect thanks = drawnLines(*about.findChild<QLabel*>(QStringLiteral("text1010")));
    const QRect below = drawnLines(*about.findChild<QLabel*>(QStringLiteral("label1011")));
    // Ten vertical dialog units minus one line height is the space rows leave between one-line
    // texts. For example, 20 pixels minus a 16-pixel line leaves 4.
    const int rowGap = DialogUnits(about.fontMetrics()).y(10) - about.fontMetrics().height();
    // QRect::bottom() is top plus height minus one. The extra minus one makes touching rectangles
    // give 0: a bottom of 99 and a top of 100 give a gap of 0.
    const int gap = below.top() - thanks.bottom() - 1;
    QVERIFY2(gap >= rowGap, qPrintable(QStringLiteral("%1 pixels between the thanks and the line below, rows leave %2")
                                           .arg(gap)
                                           .arg(rowGap)));
}

void DialogsTest::aboutLinkIsHitExactlyOverTheAddress()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    CAboutDlg about(window->languageTexts(), fixture.shell, fixture.prompter, window.get());
    about.OnInitDialog();
    const LinkRect link = about.linkRect();
    auto* label = about.findChild<QLabel*>(QStringLiteral("label1011"));
    auto* address = about.findChild<QLabel*>(QStringLiteral("link1017"));
    QCOMPARE(address->text(), QStringLiteral(VANTELO_SUPPORT_EMAIL));
    // QRect::right() is the last pixel column, so the link begins at the first column after the
    // label.
    QCOMPARE(label->geometry().right() + 1, link.left);
    QCOMPARE(address->geometry().left(), link.left);
    // The link is exactly as wide as the address text's advance. Its right edge is inclusive in
    // the probes below, so the hit area is one pixel wider than the text.
    QCOMPARE(link.right - link.left, address->fontMetrics().horizontalAdvance(address->text()));
    QVERIFY(address->font().underline());

    // Probes the two corners, one pixel outside each edge and the centre. The hit test counts all
    // four edges as inside.
    const struct {
        QPoint point;
        bool over;
    } points[] = {
        {{link.left, link.top}, true},          {{link.right, link.bottom}, true},
        {{link.left - 1, link.top}, false},     {{link.right + 1, link.bottom}, false},
        {{link.left, link.top - 1}, false},     {{link.right, link.bottom + 1}, false},
        {{(link.left + link.right) / 2, (link.top + link.bottom) / 2}, true},
    };
    for (const auto& probe : points) {
        QTest::mouseMove(&about, probe.point);
        // A button-less move event is also sent directly, so the dialog's move handling sees each
        // point.
        QMouseEvent move(QEvent::MouseMove, probe.point, about.mapToGlobal(probe.point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&about, &move);
        QCOMPARE(about.overLink(), probe.over);
        // The cursor turns into a pointing hand only over the link.
        QCOMPARE(about.cursor().shape(), probe.over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void DialogsTest::aboutOpensTheMailProgramAndTheDonationDialog()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    CAboutDlg about(window->languageTexts(), fixture.shell, fixture.prompter, window.get());
    about.OnInitDialog();
    QCOMPARE(about.windowTitle(), QStringLiteral("About Vantelo"));
    const LinkRect link = about.linkRect();

    // A click away from the link must open nothing.
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(fixture.shell.opened.isEmpty());
    const QPoint over((link.left + link.right) / 2, (link.top + link.bottom) / 2);
    // The move comes first, so the dialog knows the pointer is over the link when the click
    // arrives.
    QMouseEvent move(QEvent::MouseMove, over, about.mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&about, &move);
    QTest::mouseClick(&about, Qt::LeftButton, {}, over);
    QCOMPARE(fixture.shell.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:" VANTELO_SUPPORT_EMAIL))});

    bool donationOnTop = false;
    // Checks that the donation dialog opens with the About dialog as its parent. Rejecting it lets
    // the button's click return.
    WhenDialogOpens([&donationOnTop, &about](QDialog* dialog) {
        donationOnTop = dialog->objectName() == QStringLiteral("donateDialog") && dialog->parentWidget() == &about;
        dialog->reject();
    });
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("donate")), Qt::LeftButton);
    QVERIFY(donationOnTop);
}

// The mail link could be clicked but never reached with Tab nor opened with a key.
void DialogsTest::aboutMailLinkOpensFromTheKeyboard()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    CAboutDlg about(window->languageTexts(), fixture.shell, fixture.prompter, window.get());
    about.OnInitDialog();
    about.show();
    // Key presses need an active window with a focus widget.
    QVERIFY(QTest::qWaitForWindowActive(&about));
    auto* link = about.findChild<QLabel*>(QStringLiteral("link1017"));
    // Tabs until the link has focus, giving up after five presses. The comparison below fails if
    // the link was not reached.
    for (int presses = 0; presses < 5 && QApplication::focusWidget() != link; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);
    QCOMPARE(link->accessibleName(), QStringLiteral(VANTELO_SUPPORT_EMAIL));

    // Return on the focused link opens the mail address. The About dialog stays open, so the key
    // did not reach its default button.
    QTest::keyClick(link, Qt::Key_Return);
    QCOMPARE(fixture.shell.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:" VANTELO_SUPPORT_EMAIL))});
    QVERIFY2(about.isVisible(), "Enter on the link opens the mail, not the default button");
}

// The link was drawn in pure blue whatever the desktop's colours, unreadable
// on a dark theme.
void DialogsTest::aboutMailLinkTakesTheDesktopsLinkColour()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    CAboutDlg about(window->languageTexts(), fixture.shell, fixture.prompter, window.get());
    // The dark palette is set before initialisation, so the link's colour must come from the
    // palette at init time.
    QPalette dark = about.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Link, QColor(255, 170, 0));
    about.setPalette(dark);
    about.OnInitDialog();
    // grab renders the label into a pixmap whose pixels can be read.
    const QImage link = about.findChild<QLabel*>(QStringLiteral("link1017"))->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < link.height(); ++y) {
        for (int x = 0; x < link.width(); ++x)
            colours.insert(link.pixel(x, y) | 0xff000000u);
    }
    QVERIFY2(colours.contains(QColor(255, 170, 0).rgb()), "the underline in the palette's link colour");
    // No pixel may be pure blue.
    QVERIFY(!colours.contains(QColor(0, 0, 255).rgb()));
}

void DialogsTest::donationButtonsOpenTheirOwnPages()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    QStringList buttonTexts;
    WhenDialogOpens([&buttonTexts](QDialog* dialog) {
        // Each button is found by "donate" followed by its number. After each click the dialog
        // must stay open, so one dialog can open all three pages.
        for (const int id : {1012, 1013, 1014}) {
            auto* button = dialog->findChild<QPushButton*>(QStringLiteral("donate%1").arg(id));
            buttonTexts << button->text();
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(dialog->isVisible());
        }
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Support Vantelo"));
        // Accepting closes the dialog, so the command returns and the recorded URLs can be
        // checked.
        dialog->accept();
    });
    window->OnCommand(ID_DONATE);
    QCOMPARE(buttonTexts, (QStringList{"Donate $10", "Donate $15", "Donate $20"}));
    QCOMPARE(fixture.shell.opened.size(), 3);
    // The first page's URL is compared in full. The third is checked only by its query.
    QCOMPARE(fixture.shell.opened[0],
             QUrl(QStringLiteral("https://" VANTELO_PAYMENT_HOST "/jsp/buynow.jsp?contractId=" VANTELO_ORDER_10)));
    QCOMPARE(fixture.shell.opened[2].query(), QStringLiteral("contractId=" VANTELO_ORDER_20));
    // The three opened URLs must all differ.
    QCOMPARE(QSet<QUrl>(fixture.shell.opened.begin(), fixture.shell.opened.end()).size(), 3);
}

}  // namespace vantelo

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(vantelo::DialogsTest)
#include "dialogs_test.moc"
