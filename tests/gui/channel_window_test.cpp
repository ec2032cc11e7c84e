// SPDX-License-Identifier: GPL-3.0-or-later
// The channel window on the offscreen platform, inside a real main window with
// a recording player: tree, selection, playing, favourites commands, layout,
// hiding, and a language pack that lacks texts.

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "core/browser/channel_window_layout.h"
#include "core/browser/favorites_store.h"
#include "core/catalogue/channel_address.h"
#include "gui/app/main_window.h"
#include "core/app/option_declarations.h"
#include "core/app/options_store.h"
#include "gui/browser/channel_search_window.h"
#include "support/icon_pixels.h"
#include "support/language_folder.h"
#include "support/main_window_fixture.h"

namespace vantelo {

using test::MainWindowFixture;
using test::RecordingPlayer;

// Drives the channel window inside a main window built by a fresh fixture for every test; each
// test calls Start itself, so a test can first write files into the fixture's app data folder or
// choose a language folder before the window reads them.
class ChannelWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsWithTheCatalogueCollapsedAndNothingSelected();
    void treeHoldsTheCatalogueInItsOrder();
    void selectionDecidesPlayAndDescription();
    void doubleClickPlaysTheSelectedChannel();
    void theSelectedChannelIsOfferedForPreparation();
    void currentChannelTakesItsGroupsImage_data();
    void currentChannelTakesItsGroupsImage();
    void addingRefusesAChannelAlreadyThere();
    void removeMovesTheSelection_data();
    void removeMovesTheSelection();
    void moveUpAndDownKeepListsAndViewInStep();
    void playOnASelectedButNotCurrentFavouriteCrashed_data();
    void playOnASelectedButNotCurrentFavouriteCrashed();
    void favouritesSurviveARestart();
    void theOpenTabSurvivesARestart();
    void invalidFavouriteCodesPlayNothing();
    void layoutFollowsTheWindowSize();
    void playCaptionGivesWayBeforeAButtonLeavesTheWindow();
    void tabsAreAsWideAsTheirTexts();
    void clickOnTheTreesEmptySpaceKeepsTheSelection();
    void rowsWithoutAnIconKeepTheirIndentation();
    void everyIconOnlyButtonHasAName();
    void escapeHidesAndShowChannelsBringsItBackUnchanged();
    void shortChannelsDialogSectionIsReportedOnce();

private:
    // Builds the main window from the given language folder, by default the shipped packs, and
    // requires its dialog setup to report success; tests that restart the window call it again on
    // the same fixture.
    void Start(const QString& languagesRoot = test::kShippedLanguages);
    // Each accessor looks its widget up by object name on every call, so it follows the window
    // Start last made; a missing name gives a null pointer.
    QTreeWidget* Tree() const { return m_window->channelWindow()->findChild<QTreeWidget*>(QStringLiteral("catalogueTree")); }
    QTreeWidget* Favourites() const { return m_window->channelWindow()->findChild<QTreeWidget*>(QStringLiteral("favoritesList")); }
    QTabBar* Tabs() const { return m_window->channelWindow()->findChild<QTabBar*>(QStringLiteral("tabs")); }
    QPlainTextEdit* Description() const { return m_window->channelWindow()->findChild<QPlainTextEdit*>(QStringLiteral("description")); }
    // Command buttons are named after their command id, as in command plus the number, which lets
    // tests walk a range of ids and reach each button.
    QToolButton* Button(int command) const
    {
        return m_window->channelWindow()->findChild<QToolButton*>(QStringLiteral("command%1").arg(command));
    }
    // The recording player belongs to the fixture's main window; its calls and prepared lists
    // record what the window asked of it.
    RecordingPlayer* Player() const { return MainWindowFixture::Player(*m_window); }
    // Finds the tree row whose stored channel code matches the table and index; groups store zero,
    // so they never match.
    QTreeWidgetItem* Leaf(int table, int index) const;
    // Makes the catalogue tab current before selecting, so the play command that follows acts on
    // the tree row just chosen.
    void PlayFromTree(int table, int index);
    // The add command takes the channel now playing, so each channel is played from the tree first
    // and then added with the favourites tab open.
    void AddFavourites(const QList<std::pair<int, int>>& channels);
    // The names shown in the favourites view, read row by row, set against ListNames to check that
    // view and stored list agree.
    QStringList ViewNames() const;
    QStringList ListNames() const { return m_window->favorites().names.items(); }
    // Calls the command handler directly rather than clicking, so the handler itself must refuse
    // what a disabled button would.
    void Command(int id) { m_window->channelWindow()->OnCommand(id); }
    // The favourites file the window reads at start and that tests write by hand to feed it odd
    // entries.
    QString FavouritesPath() const { return m_fixture->appData() + QStringLiteral("/Favorites.xml"); }

    // Recreated for every test in init, so app data and prompter messages never carry over from
    // one test to the next.
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<CLuvaneDlg> m_window;
};

// A new fixture per test; the window is made later in Start.
void ChannelWindowTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
}

// The window is released before the fixture that made it.
void ChannelWindowTest::cleanup()
{
    m_window.reset();
    m_fixture.reset();
}

void ChannelWindowTest::Start(const QString& languagesRoot)
{
    m_window = m_fixture->Make(languagesRoot);
    QVERIFY(m_window->OnInitDialog());
}

// A linear walk over every item, groups included, comparing the code stored in the user role of
// column 0.
QTreeWidgetItem* ChannelWindowTest::Leaf(int table, int index) const
{
    const ChannelCode code = MakeChannelCode(table, index);
    // The iterator visits collapsed children too, so a leaf is found whether or not its group is
    // expanded.
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == code)
            return *it;
    }
    return nullptr;
}

// Selects the leaf on the catalogue tab and runs play, as a user would with the tree's play
// button.
void ChannelWindowTest::PlayFromTree(int table, int index)
{
    Tabs()->setCurrentIndex(0);
    Tree()->setCurrentItem(Leaf(table, index));
    Command(ID_CHANNEL_PLAY);
}

// For each pair, the channel is played and then added; the favourites tab is left open afterwards.
void ChannelWindowTest::AddFavourites(const QList<std::pair<int, int>>& channels)
{
    for (const auto& [table, index] : channels) {
        PlayFromTree(table, index);
        Tabs()->setCurrentIndex(1);
        Command(ID_FAVORITE_ADD);
    }
}

// Only top-level items are read, since the favourites view is a flat list.
QStringList ChannelWindowTest::ViewNames() const
{
    QStringList names;
    for (int i = 0; i < Favourites()->topLevelItemCount(); ++i)
        names << Favourites()->topLevelItem(i)->text(0);
    return names;
}

// Right after start: catalogue tab open, eleven collapsed groups, nothing selected, favourites
// hidden and every command button from play to move down disabled.
void ChannelWindowTest::startsWithTheCatalogueCollapsedAndNothingSelected()
{
    Start();
    QCOMPARE(m_window->channelWindow()->windowTitle(), QStringLiteral("Channels"));
    QCOMPARE(Tabs()->count(), 2);
    QCOMPARE(Tabs()->tabText(1), QStringLiteral("Favourites"));
    QCOMPARE(Tabs()->currentIndex(), 0);
    QCOMPARE(Tree()->topLevelItemCount(), 11);
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        QVERIFY(!Tree()->topLevelItem(i)->isExpanded());
    QVERIFY(Tree()->selectedItems().isEmpty());
    QVERIFY(Tree()->isVisible());
    QVERIFY(!Favourites()->isVisible());
    QVERIFY(!m_window->channelWindow()->findChild<QWidget*>(QStringLiteral("favoritesBar"))->isVisible());
    // Relies on the command ids from play to move down being consecutive, as Button builds each
    // name from the number.
    for (int command = ID_CHANNEL_PLAY; command <= ID_FAVORITE_DOWN; ++command)
        QVERIFY2(!Button(command)->isEnabled(), qPrintable(QString::number(command)));
    QCOMPARE(Description()->toPlainText(), QString());
    QCOMPARE(Button(ID_CHANNEL_PLAY)->text(), QStringLiteral("Play"));
    QCOMPARE(Button(ID_FAVORITE_DOWN)->toolTip(), QStringLiteral("Move the selected favourite down"));
    // A leaf icon that draws nothing means the channel icons were not loaded.
    QVERIFY2(test::DrawsSomething(Leaf(1, 0)->icon(0)), "channel icons come from icons.rcc");
    QVERIFY(m_fixture->prompter.messages.isEmpty());
}

void ChannelWindowTest::treeHoldsTheCatalogueInItsOrder()
{
    Start();
    const LanguageTexts& texts = m_window->languageTexts();
    // Position in the tree against index of the group text: position 0 shows group text 0,
    // position 1 shows text 4, and so on.
    const int rootOrder[] = {0, 4, 5, 6, 1, 3, 2, 9, 8, 7, 10};
    for (int position = 0; position < 11; ++position)
        QCOMPARE(Tree()->topLevelItem(position)->text(0), texts.text(Section::Groups, rootOrder[position]));

    QTreeWidgetItem* countries = Tree()->topLevelItem(0);
    // Same mapping for the seven countries under the first top-level group.
    const int countryOrder[] = {3, 2, 5, 1, 6, 4, 0};
    QCOMPARE(countries->childCount(), 7);
    for (int position = 0; position < 7; ++position)
        QCOMPARE(countries->child(position)->text(0), texts.text(Section::Countries, countryOrder[position]));

    // The second country, which per the order above shows country text 2.
    QTreeWidgetItem* germany = countries->child(1);
    // One sub-node group comes first, then 33 channels directly under the country; the sub-node
    // itself holds 24.
    QCOMPARE(germany->childCount(), 1 + 33);
    QCOMPARE(germany->child(0)->text(0), texts.text(Section::Groups, 11));
    QCOMPARE(germany->child(0)->childCount(), 24);
    // The first direct channel is table 13 index 0 and the sub-node's first is index 33, so
    // indices 0 to 32 sit directly under the country and 33 onward under the sub-node.
    QCOMPARE(germany->child(1)->data(0, Qt::UserRole).toUInt(), MakeChannelCode(13, 0));
    QCOMPARE(germany->child(0)->child(0)->data(0, Qt::UserRole).toUInt(), MakeChannelCode(13, 33));
    QCOMPARE(germany->child(1)->text(0), ChannelText(m_window->channelNames(), MakeChannelCode(13, 0)));

    // Pins the exact numeric code of one leaf, so a change in how codes are formed shows up here.
    QCOMPARE(Leaf(1, 50)->data(0, Qt::UserRole).toUInt(), 3276801u);
    int leaves = 0;
    int groups = 0;
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it)
        ((*it)->data(0, Qt::UserRole).toUInt() != 0 ? leaves : groups) += 1;
    QCOMPARE(leaves, 408);
    QCOMPARE(groups, 23);
}

// A selected leaf enables play and shows its description; a selected group disables play and
// empties the description.
void ChannelWindowTest::selectionDecidesPlayAndDescription()
{
    Start();
    Tree()->setCurrentItem(Leaf(4, 2));
    QVERIFY(Button(ID_CHANNEL_PLAY)->isEnabled());
    QCOMPARE(Description()->toPlainText(), ChannelText(m_window->channelDescriptions(), MakeChannelCode(4, 2)));

    Tree()->setCurrentItem(Tree()->topLevelItem(1));
    QVERIFY(!Button(ID_CHANNEL_PLAY)->isEnabled());
    QCOMPARE(Description()->toPlainText(), QString());

    // The favourites tab with no favourites, and back to a selected group.
    Tabs()->setCurrentIndex(1);
    // The empty favourites tab has nothing to play; switching back to the tree keeps the group
    // selection and so the same disabled state.
    QVERIFY(!Button(ID_CHANNEL_PLAY)->isEnabled());
    QVERIFY(m_window->channelWindow()->findChild<QWidget*>(QStringLiteral("favoritesBar"))->isVisible());
    Tabs()->setCurrentIndex(0);
    QVERIFY(!Button(ID_CHANNEL_PLAY)->isEnabled());
    QCOMPARE(Description()->toPlainText(), QString());
}

// Whatever channel is selected, in the tree, the favourites or the search,
// the player is told its address so that it can get it ready; a selection of
// no channel withdraws it, and nothing is offered before anything is selected.
void ChannelWindowTest::theSelectedChannelIsOfferedForPreparation()
{
    // Each offer is appended to the player's prepared list; an empty entry stands for a
    // withdrawal.
    Start();
    const auto addressOf = [](int table, int index) {
        return DecodeChannelAddress(MakeChannelCode(table, index), TestAddressTable());
    };
    const auto lastOffered = [this] {
        return Player()->prepared.isEmpty() ? QStringLiteral("(nothing offered)") : Player()->prepared.last();
    };
    // Keeps only non-empty entries, so the check allows withdrawals before any selection but no
    // address.
    QVERIFY2(Player()->prepared.filter(QRegularExpression(QStringLiteral("."))).isEmpty(),
             qPrintable(Player()->prepared.join(u' ')));

    Tree()->setCurrentItem(Leaf(4, 2));
    QCOMPARE(lastOffered(), addressOf(4, 2));
    Tree()->setCurrentItem(Tree()->topLevelItem(1));
    // Selecting a group appends an empty offer, withdrawing the earlier one.
    QCOMPARE(lastOffered(), QString());

    // Both channels are played and added in this order, so favourite row 0 is table 1 index 1.
    AddFavourites({{1, 1}, {1, 0}});
    Tabs()->setCurrentIndex(1);
    Favourites()->setCurrentItem(Favourites()->topLevelItem(0));
    QCOMPARE(lastOffered(), addressOf(1, 1));

    // Opening the search with a channel's name selects that channel there, which offers its
    // address in turn.
    m_window->searchWindow()->Open(ChannelText(m_window->channelNames(), MakeChannelCode(1, 2)));
    QCOMPARE(lastOffered(), addressOf(1, 2));
}

// The first click selects the row; the double-click then toggles the group open.
void ChannelWindowTest::doubleClickPlaysTheSelectedChannel()
{
    Start();
    QVERIFY(QTest::qWaitForWindowExposed(m_window->channelWindow()));
    QTreeWidgetItem* music = Tree()->topLevelItem(4);
    const QRect groupRect = Tree()->visualItemRect(music);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, groupRect.center());
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, groupRect.center());
    QTRY_VERIFY(music->isExpanded());
    // Expanding a group must reach the player with no address at all.
    QVERIFY2(!Player()->calls.join(' ').contains(QStringLiteral("SetUrl")), "a group plays nothing");

    QTreeWidgetItem* first = music->child(0);
    const QRect rect = Tree()->visualItemRect(first);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    // The title changes only once the channel plays, hence the waiting compare.
    QTRY_COMPARE(m_window->windowTitle(), QStringLiteral("Vantelo - ") + first->text(0));
    // The address comes from the test address table the fixture builds the window with.
    QCOMPARE(Player()->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:18080/stream.ts"));
    QVERIFY2(Button(ID_FAVORITE_ADD)->isEnabled(), "playing enables adding to favourites");

    // A double-click on empty space plays the selected channel again.
    m_window->channelWindow()->resize(300, 1600);
    Player()->calls.clear();
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, QPoint(5, Tree()->viewport()->height() - 3));
    // Exactly one call: the selected channel played once more and nothing else.
    QTRY_COMPARE(Player()->calls, QStringList{QStringLiteral("SetUrl http://127.0.0.1:18080/stream.ts")});
}

// Each row names a channel by table and index and the image of the group it sits under, covering a
// sub-node, a country directly, a genre and another country.
void ChannelWindowTest::currentChannelTakesItsGroupsImage_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("image");
    QTest::newRow("under a sub-node") << 13 << 40 << 12;
    QTest::newRow("directly under Germany") << 13 << 5 << 23;
    QTest::newRow("under a genre") << 9 << 3 << 9;
    QTest::newRow("under USA") << 11 << 0 << 21;
}

// Playing sets both the current code and the current icon from the channel's place in the tree.
void ChannelWindowTest::currentChannelTakesItsGroupsImage()
{
    QFETCH(int, table);
    QFETCH(int, index);
    QFETCH(int, image);
    Start();
    PlayFromTree(table, index);
    QCOMPARE(m_window->channelWindow()->currentIcon(), image);
    QCOMPARE(m_window->channelWindow()->currentCode(), MakeChannelCode(table, index));
}

void ChannelWindowTest::addingRefusesAChannelAlreadyThere()
{
    // With nothing played, the add command has nothing to add.
    Start();
    Tabs()->setCurrentIndex(1);
    Command(ID_FAVORITE_ADD);
    QVERIFY2(ListNames().isEmpty(), "nothing played yet, nothing to add");

    AddFavourites({{1, 0}});
    QCOMPARE(ListNames().size(), 1);
    QCOMPARE(Favourites()->currentItem(), Favourites()->topLevelItem(0));
    QVERIFY(Favourites()->topLevelItem(0)->isSelected());
    // The stored icon of the new favourite is recorded alongside its name and code.
    QCOMPARE(m_window->favorites().icons.at(0), 1u);

    // A second add of the channel now playing is refused.
    Command(ID_FAVORITE_ADD);
    // Playing the favourite itself and adding again changes nothing either.
    Command(ID_CHANNEL_PLAY);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Vantelo - ") + ListNames().at(0));
    Command(ID_FAVORITE_ADD);
    QCOMPARE(ListNames().size(), 1);
    QCOMPARE(ViewNames(), ListNames());
}

// count favourites are added, row removed is deleted, and selectedAfter is the row then current,
// or -1 for none.
void ChannelWindowTest::removeMovesTheSelection_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("selectedAfter");
    // Removing row 2 of 5 makes the row that moved up into place 2 current; removing the last
    // selects the one before; removing the only one leaves nothing and disables remove.
    QTest::newRow("item 2 of 5") << 5 << 2 << 2;
    QTest::newRow("the last of 5") << 5 << 4 << 3;
    QTest::newRow("the only one") << 1 << 0 << -1;
}

void ChannelWindowTest::removeMovesTheSelection()
{
    QFETCH(int, count);
    QFETCH(int, removed);
    QFETCH(int, selectedAfter);
    Start();
    // The first count of these channels are added, in this order.
    const QList<std::pair<int, int>> channels = {{1, 0}, {1, 1}, {4, 0}, {4, 1}, {13, 0}};
    AddFavourites(channels.mid(0, count));
    QStringList expected = ListNames();
    expected.removeAt(removed);

    // Remove is clicked on its button, so the button must be enabled for the selected row.
    Favourites()->setCurrentItem(Favourites()->topLevelItem(removed));
    QTest::mouseClick(Button(ID_FAVORITE_REMOVE), Qt::LeftButton);

    QCOMPARE(ListNames(), expected);
    QCOMPARE(ViewNames(), expected);
    // Names and codes are parallel lists and must shrink together.
    QCOMPARE(m_window->favorites().codes.size(), expected.size());
    QCOMPARE(Favourites()->indexOfTopLevelItem(Favourites()->currentItem()), selectedAfter);
    if (selectedAfter >= 0)
        QVERIFY(Favourites()->topLevelItem(selectedAfter)->isSelected());
    else
        QVERIFY(!Button(ID_FAVORITE_REMOVE)->isEnabled());
}

void ChannelWindowTest::moveUpAndDownKeepListsAndViewInStep()
{
    Start();
    AddFavourites({{1, 0}, {1, 1}, {4, 0}});
    const QStringList original = ListNames();

    // Up on the first row and down on the last change nothing.
    Favourites()->setCurrentItem(Favourites()->topLevelItem(0));
    Command(ID_FAVORITE_UP);
    QCOMPARE(ListNames(), original);
    Favourites()->setCurrentItem(Favourites()->topLevelItem(2));
    Command(ID_FAVORITE_DOWN);
    QCOMPARE(ListNames(), original);

    // Row 2 is still current: up gives 0, 2, 1 and a second up gives 2, 0, 1; two downs then
    // restore 0, 1, 2.
    Command(ID_FAVORITE_UP);
    QCOMPARE(ListNames(), (QStringList{original[0], original[2], original[1]}));
    QCOMPARE(Favourites()->currentItem(), Favourites()->topLevelItem(1));
    QVERIFY(Favourites()->topLevelItem(1)->isSelected());
    Command(ID_FAVORITE_UP);
    QCOMPARE(ListNames(), (QStringList{original[2], original[0], original[1]}));
    Command(ID_FAVORITE_DOWN);
    Command(ID_FAVORITE_DOWN);
    QCOMPARE(ListNames(), original);
    QCOMPARE(ViewNames(), ListNames());
    // Every view row keeps the code stored at the same position in the favourites list.
    for (int i = 0; i < Favourites()->topLevelItemCount(); ++i)
        QCOMPARE(Favourites()->topLevelItem(i)->data(0, Qt::UserRole).toUInt(), m_window->favorites().codes.at(i));
    QCOMPARE(Favourites()->selectedItems().size(), 1);
}

// A screen reader's "do action", Ctrl+click and Ctrl+Space select a row
// without making it current; every command acts on the selected row.
void ChannelWindowTest::playOnASelectedButNotCurrentFavouriteCrashed_data()
{
    // For each command, orderAfter lists the original row indices in the order expected
    // afterwards: remove drops row 1, up swaps rows 1 and 0, down swaps rows 1 and 2, play keeps
    // the order.
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<int>>("orderAfter");
    QTest::newRow("play") << int(ID_CHANNEL_PLAY) << QList<int>{0, 1, 2};
    QTest::newRow("remove") << int(ID_FAVORITE_REMOVE) << QList<int>{0, 2};
    QTest::newRow("up") << int(ID_FAVORITE_UP) << QList<int>{1, 0, 2};
    QTest::newRow("down") << int(ID_FAVORITE_DOWN) << QList<int>{0, 2, 1};
}

void ChannelWindowTest::playOnASelectedButNotCurrentFavouriteCrashed()
{
    QFETCH(int, command);
    QFETCH(QList<int>, orderAfter);
    Start();
    AddFavourites({{1, 0}, {1, 1}, {4, 0}});
    const QStringList original = ListNames();
    const ChannelCode selectedCode = m_window->favorites().codes.at(1);
    Player()->calls.clear();

    // Leaves row 1 selected with no current item, the state the data comment describes.
    Favourites()->setCurrentItem(nullptr);
    Favourites()->clearSelection();
    Favourites()->topLevelItem(1)->setSelected(true);
    QCOMPARE(Favourites()->currentItem(), nullptr);
    Command(command);

    QStringList expected;
    for (int i : orderAfter)
        expected << original.at(i);
    QCOMPARE(ListNames(), expected);
    QCOMPARE(ViewNames(), expected);
    // Play must act on the selected row, so its code becomes current and its name goes in the
    // title.
    if (command == ID_CHANNEL_PLAY) {
        QCOMPARE(m_window->channelWindow()->currentCode(), selectedCode);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Vantelo - ") + original.at(1));
    }
}

// Added as rows a, b, c; moving row 2 up gives a, c, b, the order that must come back after
// closing and starting again.
void ChannelWindowTest::favouritesSurviveARestart()
{
    Start();
    AddFavourites({{4, 1}, {1, 0}, {13, 0}});
    Favourites()->setCurrentItem(Favourites()->topLevelItem(2));
    Command(ID_FAVORITE_UP);
    const QStringList order = ListNames();
    // Closing before the reset lets the window store its favourites; the next Start reads the same
    // app data folder.
    m_window->close();
    m_window.reset();

    Start();
    QCOMPARE(ListNames(), order);
    QCOMPARE(ViewNames(), order);
}

// The tab the window was left on is the one it opens with, kept in the
// program's own options file; the settings file keeps its nine elements.
void ChannelWindowTest::theOpenTabSurvivesARestart()
{
    Start();
    QCOMPARE(Tabs()->currentIndex(), 0);
    Tabs()->setCurrentIndex(1);
    m_window->close();
    m_window.reset();
    Options saved;
    // The tab index is read back from the options file in app data, not from the window.
    QVERIFY(LoadOptions(m_fixture->appData() + QStringLiteral("/Options.xml"), saved));
    QCOMPARE(saved.Get(kChannelWindowTab), 1);

    Start();
    QCOMPARE(Tabs()->currentIndex(), 1);
    // Checked against the channel window, since isVisible would depend on the window being shown.
    QVERIFY(Favourites()->isVisibleTo(m_window->channelWindow()));
    QVERIFY(!Tree()->isVisibleTo(m_window->channelWindow()));
    Tabs()->setCurrentIndex(0);
    m_window->close();
    m_window.reset();

    Start();
    QCOMPARE(Tabs()->currentIndex(), 0);
}

// Favourites whose codes lead to no channel still show by name, play nothing and report nothing.
void ChannelWindowTest::invalidFavouriteCodesPlayNothing()
{
    QDir().mkpath(m_fixture->appData());
    QFile file(FavouritesPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two entries with codes and icons the catalogue cannot use.
    file.write("<Favorites><Channel name=\"Nowhere\" id=\"18\" icon=\"99\"/>"
               "<Channel name=\"Far away\" id=\"-65519\" icon=\"1\"/></Favorites>");
    file.close();
    Start();
    QCOMPARE(ViewNames(), (QStringList{"Nowhere", "Far away"}));
    Tabs()->setCurrentIndex(1);
    for (int i = 0; i < 2; ++i) {
        Favourites()->setCurrentItem(Favourites()->topLevelItem(i));
        QCOMPARE(Description()->toPlainText(), QString());
        Command(ID_CHANNEL_PLAY);
        // Playing still puts the favourite's name in the title, though no address reaches the
        // player.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Vantelo - ") + ViewNames().at(i));
    }
    QVERIFY(!Player()->calls.join(' ').contains(QStringLiteral("SetUrl")));
    QVERIFY(m_fixture->prompter.messages.isEmpty());
}

// At 300 by 500 the fixed widgets take exact rectangles and the bars take whatever
// LayOutChannelWindow computes from the window size and both bar widths.
void ChannelWindowTest::layoutFollowsTheWindowSize()
{
    Start();
    CChannelDlg* window = m_window->channelWindow();
    window->resize(300, 500);
    const int w1 = window->playBarWidth();
    const int w2 = window->favoritesBarWidth();
    QVERIFY(w1 > 0 && w2 > 0);
    // The middle width passed is zero.
    const ChannelWindowLayout expected = LayOutChannelWindow(300, 500, {w1, 0, w2});
    QVERIFY(expected.playCaptionShown);
    QCOMPARE(Tabs()->geometry(), QRect(2, 4, 296, 30));
    // The tree and the favourites view share one rectangle; only the open tab's view is shown.
    QCOMPARE(Tree()->geometry(), QRect(2, 25, 296, 370));
    QCOMPARE(Favourites()->geometry(), QRect(2, 25, 296, 370));
    QCOMPARE(Description()->geometry(), QRect(2, 397, 296, 70));
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("playBar"))->geometry(), expected.playBar);
    QCOMPARE(window->findChild<QWidget*>(QStringLiteral("favoritesBar"))->geometry(), expected.favoritesBar);
    // The play bar ends on the window's last column, x 299.
    QCOMPARE(expected.playBar.right(), 299);
    // Whatever the arithmetic says, every bar lies inside the window.
    for (const char* bar : {"playBar", "favoritesBar"})
        QVERIFY2(window->rect().contains(window->findChild<QWidget*>(QLatin1String(bar))->geometry()), bar);
    Tabs()->setCurrentIndex(1);
    // The single column fills the viewport less one pixel once the favourites are shown, which may
    // happen after the tab switch.
    QTRY_COMPARE(Favourites()->columnWidth(0), Favourites()->viewport()->width() - 1);
}

// A long play caption pushed the favourites bar past the window's left edge.
void ChannelWindowTest::playCaptionGivesWayBeforeAButtonLeavesTheWindow()
{
    Start();
    CChannelDlg* window = m_window->channelWindow();
    Tabs()->setCurrentIndex(1);
    auto* favouritesBar = window->findChild<QWidget*>(QStringLiteral("favoritesBar"));
    QToolButton* play = Button(ID_CHANNEL_PLAY);
    // Both bars side by side plus two pixels: the narrowest width at which play keeps its caption.
    const int fitting = window->playBarWidth() + window->favoritesBarWidth() + 2;

    window->resize(fitting, 400);
    QCOMPARE(favouritesBar->x(), 0);
    QCOMPARE(play->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(play->width(), window->playBarWidth());

    window->resize(fitting - 1, 400);
    QVERIFY(favouritesBar->x() >= 0);
    QCOMPARE(play->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(play->width() < window->playBarWidth());
    // One pixel narrower, play shows its icon only and its right edge sits two pixels in from the
    // window's right edge, at fitting minus 3.
    QCOMPARE(play->mapTo(window, QPoint(play->width(), 0)).x(), fitting - 1 - 2);

    // Widening again brings the caption back.
    window->resize(fitting + 40, 400);
    QCOMPARE(play->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

// The two tabs once stretched across the whole strip.
void ChannelWindowTest::tabsAreAsWideAsTheirTexts()
{
    Start();
    m_window->channelWindow()->resize(400, 400);
    QTabBar* tabs = Tabs();
    for (int i = 0; i < 2; ++i) {
        // Each tab must be at least its text plus 16 pixels and less than 40 pixels wider than
        // that.
        const int text = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
        QVERIFY2(tabs->tabRect(i).width() >= text + 16, qPrintable(tabs->tabText(i)));
        QVERIFY2(tabs->tabRect(i).width() < text + 16 + 40, qPrintable(tabs->tabText(i)));
    }
    // The last tab ends before the strip does, so the tabs leave room to their right.
    QVERIFY(tabs->tabRect(1).right() + 1 < tabs->width());
}

// A click on empty space once cleared the selection, emptied the description
// and disabled the play button.
void ChannelWindowTest::clickOnTheTreesEmptySpaceKeepsTheSelection()
{
    Start();
    QVERIFY(QTest::qWaitForWindowExposed(m_window->channelWindow()));
    // Leaf table 8 index 2 has a description, which the click on empty space must leave in place.
    Tree()->setCurrentItem(Leaf(8, 2));
    const QString description = Description()->toPlainText();
    QVERIFY(!description.isEmpty());
    // Centre of the viewport, three pixels above its bottom; indexAt confirms no row lies there.
    const QPoint empty(Tree()->viewport()->width() / 2, Tree()->viewport()->height() - 3);
    QVERIFY(!Tree()->indexAt(empty).isValid());

    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, empty);
    QCOMPARE(Tree()->selectedItems(), QList<QTreeWidgetItem*>{Leaf(8, 2)});
    QCOMPARE(Description()->toPlainText(), description);
    QVERIFY(Button(ID_CHANNEL_PLAY)->isEnabled());

    // A click on another item still selects it.
    QTreeWidgetItem* genre = Tree()->topLevelItem(1);
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(genre).center());
    QCOMPARE(Tree()->selectedItems(), QList<QTreeWidgetItem*>{genre});
    QVERIFY(!Button(ID_CHANNEL_PLAY)->isEnabled());
}

// A favourite whose icon is out of range lost the room of its icon, and its
// name stood further left than the others.
void ChannelWindowTest::rowsWithoutAnIconKeepTheirIndentation()
{
    // Two favourites with the same name: the first with an icon the catalogue lacks, the second
    // with one it has.
    QDir().mkpath(m_fixture->appData());
    QFile file(FavouritesPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<Favorites><Channel name='Same' id='1' icon='99'/>"
               "<Channel name='Same' id='65537' icon='1'/></Favorites>");
    file.close();
    Start();
    QTreeWidget* list = Favourites();
    // The option mirrors a plain row with text and the list's icon size, so the delegate's size
    // hint includes the icon's room.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.decorationSize = list->iconSize();
    option.features = QStyleOptionViewItem::HasDisplay;
    const auto rowWidth = [&](int row) {
        return list->itemDelegate()->sizeHint(option, list->model()->index(row, 0)).width();
    };
    QVERIFY(!test::DrawsSomething(list->topLevelItem(0)->icon(0)));
    QVERIFY(test::DrawsSomething(list->topLevelItem(1)->icon(0)));
    // Equal width hints mean the iconless row keeps the icon's room, and the names line up.
    QCOMPARE(rowWidth(0), rowWidth(1));
}

// Screen readers once said nothing for the favourites bar's buttons.
void ChannelWindowTest::everyIconOnlyButtonHasAName()
{
    Start();
    CChannelDlg* window = m_window->channelWindow();
    const LanguageTexts& texts = m_window->languageTexts();
    // At 100 pixels wide the play button loses its caption as well, so every button shows its icon
    // alone.
    window->resize(100, 400);  // the play button too shows its icon alone
    QCOMPARE(Button(ID_CHANNEL_PLAY)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    for (int command = ID_CHANNEL_PLAY; command <= ID_FAVORITE_DOWN; ++command) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Button(command));
        QVERIFY(button != nullptr);
        // Play's name is ChannelsDialog entry 3; the favourites commands take entries from 5 on,
        // add being 5 and each following id one more.
        const int entry = command == ID_CHANNEL_PLAY ? 3 : 5 + command - ID_FAVORITE_ADD;
        QCOMPARE(button->text(QAccessible::Name), texts.text(Section::ChannelsDialog, entry));
    }
}

void ChannelWindowTest::escapeHidesAndShowChannelsBringsItBackUnchanged()
{
    Start();
    AddFavourites({{1, 0}, {4, 1}});
    Favourites()->setCurrentItem(Favourites()->topLevelItem(1));
    const QString description = Description()->toPlainText();
    QVERIFY(!description.isEmpty());

    // Escape and Return both hide the window; each time it must come back on the favourites tab
    // with the same row and description.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        QTest::keyClick(Favourites(), key);
        QVERIFY(!m_window->channelWindow()->isVisible());
        m_window->ShowChannels();
        QVERIFY(m_window->channelWindow()->isVisible());
        QCOMPARE(Tabs()->currentIndex(), 1);
        QCOMPARE(Favourites()->currentItem(), Favourites()->topLevelItem(1));
        QCOMPARE(Description()->toPlainText(), description);
    }
    // Closing the channel window hides only it; the main window stays shown.
    m_window->channelWindow()->close();
    QVERIFY(!m_window->channelWindow()->isVisible());
    QVERIFY(m_window->isVisible());
}

void ChannelWindowTest::shortChannelsDialogSectionIsReportedOnce()
{
    // A private copy of the shipped English pack, so the cut below never touches the shipped
    // files.
    test::LanguageFolder packs;
    packs.copyShipped(QStringLiteral("English"));
    QFile english(test::kShippedLanguages + QStringLiteral("/English/Main.xml"));
    QVERIFY(english.open(QIODevice::ReadOnly));
    QByteArray main = english.readAll();
    // Removes everything from the remove favourite item up to the section's closing tag, so the
    // channels dialog section ends early.
    const qsizetype cut = main.indexOf("<Item>Remove the selected favourite</Item>");
    const qsizetype end = main.indexOf("</ChannelsDialog>");
    // The closing tag stays, so the file still holds a complete section, only a short one.
    main.remove(cut, end - cut);
    packs.write(QStringLiteral("English"), QStringLiteral("Main.xml"), main);

    Start(packs.root());
    // The short section must produce exactly one message, not one per missing text.
    QCOMPARE(m_fixture->prompter.messages.size(), 1);
    QCOMPARE(m_fixture->prompter.messages[0].text, QStringLiteral("An invalid argument was encountered."));
    // The window exists with what was set up before the missing text.
    QCOMPARE(Button(ID_FAVORITE_ADD)->toolTip(), QStringLiteral("Add the channel now playing to your favourites"));
    QVERIFY(m_window->channelWindow()->isVisible());
    m_window->channelWindow()->resize(250, 400);
    // At 250 wide the tree keeps two pixels on each side, as at 300 it is 296 wide.
    QCOMPARE(Tree()->geometry().width(), 246);
}

}  // namespace vantelo

// QTEST_MAIN creates the application object the test needs and runs every slot of the class.
QTEST_MAIN(vantelo::ChannelWindowTest)
#include "channel_window_test.moc"
