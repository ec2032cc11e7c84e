// SPDX-License-Identifier: GPL-3.0-or-later
// Menus, the context menu and the keys of the main window: what they are
// built from, and that every way to give a command has the same effect.

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include "core/app/key_table.h"
#include "core/app/settings_store.h"
#include "support/language_folder.h"
#include "support/main_window_fixture.h"

namespace vantelo {

using test::MainWindowFixture;

namespace {

// "text" for an item, "[x] text" when checked, "-" for a separator.
QStringList Describe(const QMenu* menu)
{
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            items << QStringLiteral("-");
        else
            items << (action->isChecked() ? QStringLiteral("[x] ") : QString()) + action->text();
    }
    return items;
}

// Object names of the checked actions, in menu order, such as command108.
QStringList CheckedCommands(const QMenu* menu)
{
    QStringList checked;
    for (const QAction* action : menu->actions()) {
        if (action->isChecked())
            checked << action->objectName();
    }
    return checked;
}

// Check marks of both menus, comparable across windows.
QString Marks(const CLuvaneDlg& window)
{
    // popup(0) to popup(3) are the four menus of the menu bar, from Channels to Help.
    QStringList bar;
    for (int i = 0; i < 4; ++i)
        bar << CheckedCommands(window.popup(i));
    // Two windows with only Original Size set both give "command108 | command108".
    return bar.join(',') + QStringLiteral(" | ") + CheckedCommands(window.contextMenu()).join(',');
}

}  // namespace

class MainCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void menusAreBuiltFromTheTexts();
    void checkMarksFollowTheStoredOptions();
    void eachKeyActsLikeItsMenuItem_data();
    void eachKeyActsLikeItsMenuItem();
    void keysWithOtherModifiersDoNothing();
    void alwaysOnTopReachesTheExistingNativeWindow();
    void originalSizeSurvivesARestart();
    void hidingTheMenuBarGivesThePictureItsRoom();
    void contextMenuOpensAtTheRequestsPoint();
    void showChannelsBringsBackTheHiddenWindow();
    void aShortContextMenuSectionIsReportedAndTheRestBuilt();
};

void MainCommandsTest::menusAreBuiltFromTheTexts()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    const QList<QAction*> titles = window->menuBarWidget()->actions();
    // The menu bar has four titles, from Channels to Help.
    QCOMPARE(titles.size(), 4);
    QCOMPARE(titles[0]->text(), QStringLiteral("&Channels"));
    QCOMPARE(titles[3]->text(), QStringLiteral("&Help"));
    QCOMPARE(Describe(window->popup(0)), QStringList{"Show C&hannel List"});
    // Stretch to Fit is checked by default.
    QCOMPARE(Describe(window->popup(1)), (QStringList{"&Stop\tSpace", "&Mute\tM", "-", "&Full Screen\tEnter",
                                                     "&Original Size", "[x] St&retch to Fit"}));
    QCOMPARE(Describe(window->popup(2)), (QStringList{"Hide Player &Controls\tCtrl+H", "Hide Menu &Bar\tCtrl+M", "-",
                                                     "Always on &Top\tCtrl+T", "-", "&Language..."}));
    QCOMPARE(Describe(window->popup(3)), (QStringList{"&About Vantelo...", "&Donate..."}));
    QCOMPARE(Describe(window->contextMenu()),
             (QStringList{"Show C&hannel List", "-", "&Stop\tSpace", "&Mute\tM", "-", "&Full Screen\tEnter",
                          "&Original Size", "[x] St&retch to Fit", "-", "Hide Player &Controls\tCtrl+H",
                          "Hide Menu &Bar\tCtrl+M", "-", "Always on &Top\tCtrl+T", "-", "&Donate..."}));
}

void MainCommandsTest::checkMarksFollowTheStoredOptions()
{
    MainWindowFixture fixture;
    SettingsRecord stored;
    // Four options with non-zero values, including 2 and -1.
    stored.originalSize = 1;
    stored.hideControl = 2;
    stored.hideMenu = 1;
    stored.alwaysOnTop = -1;
    QVERIFY(fixture.StoreSettings(stored));
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    // Each of the four stored options is checked, in the same order in the menu bar and in the
    // context menu.
    QCOMPARE(Marks(*window), QStringLiteral("command108,command112,command111,command113 | "
                                            "command108,command112,command111,command113"));
    // The stored hideMenu of 1 hides the menu bar from the start.
    QVERIFY(!window->menuBarWidget()->isVisible());

    // Any non-zero value counts as set; the first toggle stores 0.
    window->OnCommand(ID_HIDE_CONTROL);
    // The toggle turns a stored 2 into 0, not into 1 or -2.
    QCOMPARE(window->settings().hideControl, 0);
    QCOMPARE(MainWindowFixture::Player(*window)->calls.last(), QStringLiteral("SetUiMode mini"));
}

// Every key that a menu names after an item, straight from the key table.
void MainCommandsTest::eachKeyActsLikeItsMenuItem_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("command");
    // Bindings with menuItem 0 have no menu item to compare against and are skipped; each row is
    // named by the binding's menuName.
    for (const KeyBinding& binding : KeyTable()) {
        if (binding.menuItem == 0)
            continue;
        QTest::newRow(binding.menuName) << int(binding.keys.key()) << int(binding.keys.keyboardModifiers().toInt())
                                        << binding.menuItem;
    }
}

void MainCommandsTest::eachKeyActsLikeItsMenuItem()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, command);
    // Two fixtures, so the two windows share no settings or player.
    MainWindowFixture byKey;
    MainWindowFixture byMenu;
    auto keyed = byKey.Make();
    auto menued = byMenu.Make();
    QVERIFY(keyed->OnInitDialog());
    QVERIFY(menued->OnInitDialog());
    // Key clicks reach only an exposed window that is active.
    QVERIFY(QTest::qWaitForWindowExposed(keyed.get()));
    keyed->activateWindow();
    QTRY_VERIFY(keyed->isActiveWindow());
    // Calls made during start-up are cleared on both sides, so only the command's effects are
    // compared.
    MainWindowFixture::Player(*keyed)->calls.clear();
    MainWindowFixture::Player(*menued)->calls.clear();

    // Twice: on, then off again.
    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(keyed.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Only popups 1 and 2 are searched; these hold every item that names a key.
        for (QMenu* menu : {menued->popup(1), menued->popup(2)}) {
            for (QAction* action : menu->actions()) {
                if (action->objectName() == QStringLiteral("command%1").arg(command))
                    action->trigger();
            }
        }
        QCOMPARE(MainWindowFixture::Player(*keyed)->calls, MainWindowFixture::Player(*menued)->calls);
        QCOMPARE(keyed->settings(), menued->settings());
        QCOMPARE(Marks(*keyed), Marks(*menued));
        // Only the first round checks that the key changed something; without it, a key that did
        // nothing would pass as equal to a menu item that did nothing.
        if (round == 0)
            QVERIFY2(!MainWindowFixture::Player(*keyed)->calls.isEmpty() || keyed->settings() != SettingsRecord(),
                     "the key had an effect");
    }
}

// The flag must reach the window system on the window that exists: changing
// the widget's flags hid and re-made the visible window, and the picture's own
// native window inside it was lost for good, as was the keyboard focus.
void MainCommandsTest::alwaysOnTopReachesTheExistingNativeWindow()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    // Taken before the toggles, so both rounds compare against the window that existed first.
    const QWindow* native = window->windowHandle();
    const WId id = window->winId();

    for (const bool onTop : {true, false}) {
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(window->windowHandle(), native);
        QCOMPARE(window->winId(), id);
        // The first Ctrl+T sets the hint and the second clears it.
        QCOMPARE(native->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        QVERIFY(window->isVisible());
        QVERIFY(window->isActiveWindow());
    }
}

void MainCommandsTest::keysWithOtherModifiersDoNothing()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    auto* player = MainWindowFixture::Player(*window);
    player->calls.clear();
    const SettingsRecord before = window->settings();
    // M and Space with Shift or Alt, and a bare F1.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_M, Qt::ShiftModifier},     {Qt::Key_M, Qt::AltModifier},
        {Qt::Key_Space, Qt::ShiftModifier}, {Qt::Key_Space, Qt::AltModifier},
        {Qt::Key_F1, Qt::NoModifier},
    };
    for (const auto& [key, modifiers] : keys)
        QTest::keyClick(window.get(), key, modifiers);
    QCOMPARE(player->calls, QStringList());
    QCOMPARE(window->settings(), before);

    // Ctrl+M hides the menu bar and never touches the sound.
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(player->calls, QStringList());
    QCOMPARE(player->GetMute(), false);
    QCOMPARE(window->settings().hideMenu, 1);
}

void MainCommandsTest::originalSizeSurvivesARestart()
{
    MainWindowFixture fixture;
    {
        auto window = fixture.Make();
        QVERIFY(window->OnInitDialog());
        // Original Size turns off Stretch to Fit, so only command108 stays checked and the player
        // is told not to stretch.
        window->OnCommand(ID_ORIGINAL_SIZE);
        QCOMPARE(Marks(*window), QStringLiteral("command108 | command108"));
        QCOMPARE(MainWindowFixture::Player(*window)->calls.last(), QStringLiteral("SetStretchToFit false"));
        window->close();
    }
    // Made from the same fixture, so it starts from what the first window left in its app data.
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    QCOMPARE(Marks(*window), QStringLiteral("command108 | command108"));
    QVERIFY(MainWindowFixture::Player(*window)->calls.contains(QStringLiteral("SetStretchToFit false")));
    // Stretch to Fit clears Original Size, so the two marks never hold together.
    window->OnCommand(ID_STRETCH_TO_FIT);
    QCOMPARE(Marks(*window), QStringLiteral("command109 | command109"));
    QCOMPARE(window->settings().originalSize, 0);
}

void MainCommandsTest::hidingTheMenuBarGivesThePictureItsRoom()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The picture's size while the menu bar is shown, used to check the restore.
    const QSize withBar = window->player()->widget()->size();
    window->OnCommand(ID_HIDE_MENU);
    QVERIFY(!window->menuBarWidget()->isVisible());
    // QTRY lets the layout settle in the event loop before the heights are compared.
    QTRY_VERIFY(window->player()->widget()->height() > withBar.height());
    // With the bar hidden, the picture fills the whole central widget.
    QCOMPARE(window->player()->widget()->size(), window->centralWidget()->size());
    window->OnCommand(ID_HIDE_MENU);
    QVERIFY(window->menuBarWidget()->isVisible());
    QTRY_COMPARE(window->player()->widget()->size(), withBar);
}

void MainCommandsTest::contextMenuOpensAtTheRequestsPoint()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QPoint local(40, 50);
    const QPoint global = window->player()->widget()->mapToGlobal(local);
    // A keyboard request still carries both positions, and the menu must open at the global one.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, local, global);
    QApplication::sendEvent(window->player()->widget(), &request);
    QTRY_VERIFY(window->contextMenu()->isVisible());
    QCOMPARE(window->contextMenu()->pos(), global);
    // Hidden so the open menu does not outlast the test.
    window->contextMenu()->hide();
}

void MainCommandsTest::showChannelsBringsBackTheHiddenWindow()
{
    MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    window->channelWindow()->hide();
    // The command is given through the context menu, not the menu bar.
    for (QAction* action : window->contextMenu()->actions()) {
        if (action->objectName() == QStringLiteral("command104"))
            action->trigger();
    }
    QVERIFY(window->channelWindow()->isVisible());
}

void MainCommandsTest::aShortContextMenuSectionIsReportedAndTheRestBuilt()
{
    test::LanguageFolder packs;
    packs.copyShipped(QStringLiteral("English"));
    QFile english(test::kShippedLanguages + QStringLiteral("/English/Main.xml"));
    QVERIFY(english.open(QIODevice::ReadOnly));
    QByteArray main = english.readAll();
    // The Donate line and the section's closing tag; removing the line leaves the context menu
    // section one entry short.
    const QByteArray lastEntry = "        <Item>&amp;Donate...</Item>\n    </ContexMenu>";
    QVERIFY(main.contains(lastEntry));
    main.replace(lastEntry, "    </ContexMenu>");
    packs.write(QStringLiteral("English"), QStringLiteral("Main.xml"), main);

    MainWindowFixture fixture;
    auto window = fixture.Make(packs.root());
    QVERIFY(window->OnInitDialog());
    // The short section is reported once, with the general invalid argument message.
    QCOMPARE(fixture.prompter.messages.size(), 1);
    QCOMPARE(fixture.prompter.messages[0].text, QStringLiteral("An invalid argument was encountered."));
    // The Help menu keeps its Donate item; only the context menu lacks it.
    QCOMPARE(Describe(window->popup(3)), (QStringList{"&About Vantelo...", "&Donate..."}));
    const QStringList context = Describe(window->contextMenu());
    // Fourteen items instead of fifteen: everything up to Always on Top and its separator is
    // built, and only Donate is missing.
    QCOMPARE(context.size(), 14);
    QCOMPARE(context.mid(12), (QStringList{"Always on &Top\tCtrl+T", "-"}));
    // The window still finishes starting and shows the channel window.
    QVERIFY(window->channelWindow() != nullptr && window->channelWindow()->isVisible());
}

}  // namespace vantelo

QTEST_MAIN(vantelo::MainCommandsTest)
#include "main_commands_test.moc"
