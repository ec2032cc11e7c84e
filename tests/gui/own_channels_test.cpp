// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own playlists in the windows, on the offscreen platform with a
// recording player and prompter: opened, played and zapped through, kept
// over a restart, removed after one question, and refused with a reason.

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QListWidget>
#include <QLineEdit>
#include <QTreeWidget>

#include "core/browser/favorites_store.h"
#include "core/playlists/opened_playlists_store.h"
#include "gui/browser/channel_items.h"
#include "gui/browser/channel_search_window.h"
#include "gui/platform/dropped_things.h"
#include "support/main_window_fixture.h"

namespace vantelo {

using test::MainWindowFixture;

namespace {

// Three channels: two in group "News" and one with no group. The #PLAYLIST name becomes the title
// of the playlist's folder. The addresses are on the loopback, and the tests only compare the
// addresses handed to the recording player.
const QByteArray kNewsList = QByteArrayLiteral(
    "#EXTM3U\n"
    "#PLAYLIST:Home list\n"
    "#EXTINF:-1 group-title=\"News\",First news\n"
    "http://127.0.0.1:9/news/one.m3u8\n"
    "#EXTINF:-1 group-title=\"News\",Second news\n"
    "http://127.0.0.1:9/news/two.m3u8\n"
    "#EXTINF:-1,Loose channel\n"
    "http://127.0.0.1:9/loose.ts\n");

QTreeWidget* TreeOf(const CLuvaneDlg& window)
{
    // The tree is found by object name among the channel window's children; the result is nullptr
    // when no child has that name.
    return window.channelWindow()->findChild<QTreeWidget*>(QStringLiteral("catalogueTree"));
}

QTreeWidget* FavoritesOf(const CLuvaneDlg& window)
{
    // The favourites list is found by object name in the same way and is nullptr if absent.
    return window.channelWindow()->findChild<QTreeWidget*>(QStringLiteral("favoritesList"));
}

// The tree's last top-level folder when it is "My channels", else nullptr.
QTreeWidgetItem* MyChannels(const CLuvaneDlg& window)
{
    QTreeWidget* tree = TreeOf(window);
    // With no top-level items the index is -1, for which topLevelItem returns nullptr; the next
    // line handles that case.
    QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    return last != nullptr && last->text(0) == QStringLiteral("My channels") ? last : nullptr;
}

// Searches only the direct children of folder, which must not be null. It returns the first child
// whose first-column text equals text, or nullptr if none does.
QTreeWidgetItem* FindRow(QTreeWidgetItem* folder, const QString& text)
{
    for (int i = 0; i < folder->childCount(); ++i) {
        if (folder->child(i)->text(0) == text)
            return folder->child(i);
    }
    return nullptr;
}

}  // namespace

// Tests of playlists the user opens. Each test gets a fresh fixture and a temporary folder for its
// playlist files, and both are dropped in cleanup.
class OwnChannelsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void anOpenedPlaylistJoinsTheTreeAndPlays();
    void aRestartKeepsItAndRemovalAsksFirst();
    void theSamePlaylistOpenedTwiceIsKeptOnce();
    void aSingleStreamPlaysUnnamedAndIsNotKept();
    void whatCannotBeOpenedSaysWhy_data();
    void whatCannotBeOpenedSaysWhy();
    void aVanishedFileKeepsItsFolderWithANote();
    void ownFavoritesKeepTheirPlaceAndOutliveTheirPlaylist();
    void anEntrysHeadersGoWithItsStream();
    void theSearchFindsThemByNameAndPlaylist();
    void theLastRunsOwnChannelComesBackWithPlay();
    void aDropOnEitherWindowOpensWhatItHolds();

private:
    std::unique_ptr<CLuvaneDlg> Start();
    QString WriteList(const QString& name, const QByteArray& content) const;

    std::unique_ptr<MainWindowFixture> m_fixture;
    // Holds the playlists the tests write; QTemporaryDir removes the folder and its contents when
    // it is reset.
    std::unique_ptr<QTemporaryDir> m_files;
};

void OwnChannelsTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_files = std::make_unique<QTemporaryDir>();
}

void OwnChannelsTest::cleanup()
{
    m_fixture.reset();
    m_files.reset();
}

// Returns nullptr when the start fails, so each test's QVERIFY(window) stops the test at that
// point.
std::unique_ptr<CLuvaneDlg> OwnChannelsTest::Start()
{
    auto window = m_fixture->Make();
    if (!window->OnInitDialog())
        return nullptr;
    return window;
}

// Writes content to name in the test folder and returns the full path. It returns an empty string
// when the open fails or fewer bytes than content.size() were written.
QString OwnChannelsTest::WriteList(const QString& name, const QByteArray& content) const
{
    const QString path = m_files->path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

void OwnChannelsTest::anOpenedPlaylistJoinsTheTreeAndPlays()
{
    auto window = Start();
    QVERIFY(window);
    // Before any playlist is opened, the tree's last folder is not My channels.
    QVERIFY2(MyChannels(*window) == nullptr, "the tree is the catalogue's until a playlist is opened");
    window->OpenThing(WriteList(QStringLiteral("home.m3u"), kNewsList));

    QTreeWidgetItem* mine = MyChannels(*window);
    QVERIFY(mine != nullptr);
    // One opened playlist gives one folder under My channels.
    QCOMPARE(mine->childCount(), 1);
    QTreeWidgetItem* list = mine->child(0);
    QCOMPARE(list->text(0), QStringLiteral("Home list"));
    QVERIFY2(list->isSelected(), "the playlist just opened is shown selected");
    // The tooltip counts all three channels of the list.
    QVERIFY(list->toolTip(0).startsWith(QStringLiteral("3 channels from ")));
    QTreeWidgetItem* news = FindRow(list, QStringLiteral("News"));
    QVERIFY(news != nullptr);
    // Grouped entries form a subfolder holding both News channels, while the ungrouped entry sits
    // directly in the playlist folder.
    QCOMPARE(news->childCount(), 2);
    QVERIFY(FindRow(list, QStringLiteral("Loose channel")) != nullptr);

    // Played as a catalogue channel is, then zapped within its folder.
    auto* player = MainWindowFixture::Player(*window);
    // CodeOf gives the channel code kept on the row, and the own channel is played through the
    // same call as a catalogue channel.
    window->channelWindow()->PlayFromCatalogue(CodeOf(news->child(0)));
    QCOMPARE(player->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/one.m3u8"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo - First news"));
    // Zapping stays within the News folder and wraps around: +1 from the second channel goes back
    // to the first.
    window->channelWindow()->PlayNeighbour(+1);
    QCOMPARE(player->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/two.m3u8"));
    window->channelWindow()->PlayNeighbour(+1);
    QCOMPARE(player->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/one.m3u8"));

}

void OwnChannelsTest::aRestartKeepsItAndRemovalAsksFirst()
{
    const QString path = WriteList(QStringLiteral("home.m3u"), kNewsList);
    {
        auto window = Start();
        QVERIFY(window);
        window->OpenThing(path);
        window->close();
    }
    auto window = Start();
    QVERIFY(window);
    QTreeWidgetItem* mine = MyChannels(*window);
    QVERIFY2(mine != nullptr, "the playlist came back after a restart");
    QCOMPARE(mine->child(0)->text(0), QStringLiteral("Home list"));

    TreeOf(*window)->setCurrentItem(mine->child(0));
    // answer is what the recording prompter returns to the question; false stands for no.
    m_fixture->prompter.answer = false;
    window->channelWindow()->RemoveSelectedPlaylist();
    QCOMPARE(m_fixture->prompter.messages.size(), 1);
    // The question names the playlist by its title in quotes.
    QVERIFY(m_fixture->prompter.messages.first().text.contains(QStringLiteral("\"Home list\"")));
    QVERIFY2(MyChannels(*window) != nullptr, "no is no");

    // What the user opened in the catalogue stays open.
    TreeOf(*window)->topLevelItem(0)->setExpanded(true);
    m_fixture->prompter.answer = true;
    TreeOf(*window)->setCurrentItem(MyChannels(*window)->child(0));
    window->channelWindow()->RemoveSelectedPlaylist();
    QCOMPARE(m_fixture->prompter.messages.size(), 2);
    QVERIFY(MyChannels(*window) == nullptr);
    QVERIFY(TreeOf(*window)->topLevelItem(0)->isExpanded());
    std::vector<OpenedPlaylist> kept;
    // After the removal Playlists.xml still loads, but it lists no playlist.
    QVERIFY(LoadOpenedPlaylists(m_fixture->appData() + QStringLiteral("/Playlists.xml"), kept));
    QVERIFY(kept.empty());
    QVERIFY2(QFile::exists(path), "the user's file itself is kept");
}

void OwnChannelsTest::theSamePlaylistOpenedTwiceIsKeptOnce()
{
    auto window = Start();
    QVERIFY(window);
    const QString path = WriteList(QStringLiteral("home.m3u"), kNewsList);
    window->OpenThing(path);
    window->OpenThing(QUrl::fromLocalFile(path).toString());
    QCOMPARE(MyChannels(*window)->childCount(), 1);
    std::vector<OpenedPlaylist> kept;
    QVERIFY(LoadOpenedPlaylists(m_fixture->appData() + QStringLiteral("/Playlists.xml"), kept));
    QCOMPARE(kept.size(), std::size_t{1});
}

void OwnChannelsTest::aSingleStreamPlaysUnnamedAndIsNotKept()
{
    auto window = Start();
    QVERIFY(window);
    // A bare http address plays at once, titled by the last part of its path. It is not added to
    // the tree nor stored, so Playlists.xml is never written.
    window->OpenThing(QStringLiteral("http://127.0.0.1:9/live/stream.ts"));
    QCOMPARE(MainWindowFixture::Player(*window)->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/live/stream.ts"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo - stream.ts"));
    QVERIFY(MyChannels(*window) == nullptr);
    QVERIFY(!QFile::exists(m_fixture->appData() + QStringLiteral("/Playlists.xml")));
}

// Each row gives what is opened and the reason that the single message must end with, after ": ".
void OwnChannelsTest::whatCannotBeOpenedSaysWhy_data()
{
    QTest::addColumn<QString>("thing");  // "@" stands for the test's folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "@/gone.m3u" << "the file does not exist.";
    // A folder named like a playlist is refused as not a file.
    QTest::newRow("folder") << "@/folder.m3u" << "it is not a file.";
    // A named pipe is refused with the same reason as a folder.
    QTest::newRow("pipe") << "@/pipe.m3u" << "it is not a file.";
    // The only entry has a file: address, so nothing is left that can be played.
    QTest::newRow("nothing playable") << "@/empty.m3u" << "it holds no channel that can be played.";
    // Addresses with other schemes get the same reason, and so does a path that is not absolute.
    QTest::newRow("javascript") << "javascript:alert(1)" << "only playlist files and http or https addresses can be opened.";
    QTest::newRow("data") << "data:text/plain,hello" << "only playlist files and http or https addresses can be opened.";
    QTest::newRow("relative") << "list.m3u" << "only playlist files and http or https addresses can be opened.";
}

void OwnChannelsTest::whatCannotBeOpenedSaysWhy()
{
    QFETCH(QString, thing);
    QFETCH(QString, reason);
    // All three special paths are made in every row, though each row opens only one of them.
    QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("folder.m3u")));
    // mkfifo returns 0 on success; mode 0600 gives read and write to the owner only.
    QCOMPARE(mkfifo(QFile::encodeName(m_files->path() + QStringLiteral("/pipe.m3u")).constData(), 0600), 0);
    WriteList(QStringLiteral("empty.m3u"), "#EXTM3U\n#EXTINF:-1,Only a system file\nfile:///etc/passwd\n");
    auto window = Start();
    QVERIFY(window);
    // QString::replace changes thing in place, putting the test folder's path where "@" stands,
    // and returns it.
    window->OpenThing(thing.replace(QLatin1Char('@'), m_files->path()));
    QCOMPARE(m_fixture->prompter.messages.size(), 1);
    // On failure the whole message is printed, to show which reason was given.
    QVERIFY2(m_fixture->prompter.messages.first().text.endsWith(QStringLiteral(": ") + reason),
             qPrintable(m_fixture->prompter.messages.first().text));
    QVERIFY(MyChannels(*window) == nullptr);
    // The last player call is still one of the start's, so nothing was handed to the player to
    // play.
    QVERIFY(!MainWindowFixture::Player(*window)->calls.last().startsWith(QStringLiteral("SetUrl")));
}

void OwnChannelsTest::aVanishedFileKeepsItsFolderWithANote()
{
    const QString path = WriteList(QStringLiteral("home.m3u"), kNewsList);
    {
        auto window = Start();
        QVERIFY(window);
        window->OpenThing(path);
        window->close();
    }
    // The file is removed between the two runs, so the second start can only use what the first
    // one kept.
    QVERIFY(QFile::remove(path));
    auto window = Start();
    QVERIFY(window);
    QTreeWidgetItem* list = MyChannels(*window)->child(0);
    QCOMPARE(list->text(0), QStringLiteral("Home list"));
    QVERIFY2(list->toolTip(0).contains(QStringLiteral("Not read this time: the file does not exist.")),
             qPrintable(list->toolTip(0)));
    // The tooltip gives both why the file was not read and when its channels were last read.
    QVERIFY2(list->toolTip(0).contains(QStringLiteral("These channels were read on ")), qPrintable(list->toolTip(0)));
    // Its channels are those of the last good copy, still playable.
    QTreeWidgetItem* news = FindRow(list, QStringLiteral("News"));
    QVERIFY(news != nullptr);
    // The second News channel still plays from the kept copy.
    window->channelWindow()->PlayFromCatalogue(CodeOf(news->child(1)));
    QCOMPARE(MainWindowFixture::Player(*window)->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/two.m3u8"));
}

// Favorites.xml keeps catalogue channels only; the own ones are kept in
// Options.xml with their places, so the user's order comes back whole.
void OwnChannelsTest::ownFavoritesKeepTheirPlaceAndOutliveTheirPlaylist()
{
    const QString path = WriteList(QStringLiteral("home.m3u"), kNewsList);
    // Returns the favourites' top-level names in the order shown.
    const auto names = [](const CLuvaneDlg& window) {
        QStringList shown;
        QTreeWidget* list = FavoritesOf(window);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << list->topLevelItem(i)->text(0);
        return shown;
    };
    QStringList arranged;
    {
        auto window = Start();
        QVERIFY(window);
        window->OpenThing(path);
        CChannelDlg& channels = *window->channelWindow();
        // Two catalogue codes are added around the own channel, so the own channel ends up second
        // in the list.
        channels.PlayFromCatalogue(MakeChannelCode(1, 0));
        // Each add follows a play, and the channel just played is the one that lands in the list.
        channels.OnCommand(ID_FAVORITE_ADD);
        channels.PlayFromCatalogue(CodeOf(FindRow(MyChannels(*window)->child(0), QStringLiteral("Loose channel"))));
        channels.OnCommand(ID_FAVORITE_ADD);
        channels.PlayFromCatalogue(MakeChannelCode(1, 1));
        channels.OnCommand(ID_FAVORITE_ADD);
        arranged = names(*window);
        QCOMPARE(arranged.size(), 3);
        QCOMPARE(arranged[1], QStringLiteral("Loose channel"));
        window->close();
    }
    FavoritesLists stored;
    QVERIFY(LoadFavorites(m_fixture->appData() + QStringLiteral("/Favorites.xml"), stored));
    // Favorites.xml holds only the two catalogue codes, without the own channel that sat between
    // them.
    QCOMPARE(stored.codes.items(), (QList<ChannelCode>{MakeChannelCode(1, 0), MakeChannelCode(1, 1)}));

    auto window = Start();
    QVERIFY(window);
    // After the restart the three names come back in the same order, the own channel still second.
    QCOMPARE(names(*window), arranged);
    // Played from the favourites: the own channel's address.
    window->channelWindow()->ShowTab(1);
    FavoritesOf(*window)->setCurrentItem(FavoritesOf(*window)->topLevelItem(1));
    window->channelWindow()->OnCommand(ID_CHANNEL_PLAY);
    QCOMPARE(MainWindowFixture::Player(*window)->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/loose.ts"));

    // Its playlist removed, the favourite stays, by its name, and plays nothing.
    m_fixture->prompter.answer = true;
    window->channelWindow()->ShowTab(0);
    TreeOf(*window)->setCurrentItem(MyChannels(*window)->child(0));
    window->channelWindow()->RemoveSelectedPlaylist();
    // Removing the playlist leaves the favourites unchanged, both now and after the restart below.
    QCOMPARE(names(*window), arranged);
    window->close();
    window = Start();
    QVERIFY(window);
    QCOMPARE(names(*window), arranged);
    // The count is taken before playing, so an equal count afterwards shows that ID_CHANNEL_PLAY
    // sent nothing to the player.
    const qsizetype calls = MainWindowFixture::Player(*window)->calls.size();
    window->channelWindow()->ShowTab(1);
    FavoritesOf(*window)->setCurrentItem(FavoritesOf(*window)->topLevelItem(1));
    window->channelWindow()->OnCommand(ID_CHANNEL_PLAY);
    QCOMPARE(MainWindowFixture::Player(*window)->calls.size(), calls);
}

void OwnChannelsTest::anEntrysHeadersGoWithItsStream()
{
    auto window = Start();
    QVERIFY(window);
    // The #EXTVLCOPT lines before an address set the referrer and user agent for that one entry.
    window->OpenThing(WriteList(QStringLiteral("headers.m3u"),
                                "#EXTM3U\n"
                                "#EXTINF:-1,Guarded\n"
                                "#EXTVLCOPT:http-referrer=https://site.test/watch\n"
                                "#EXTVLCOPT:http-user-agent=Box/1.0\n"
                                "http://127.0.0.1:9/guarded.m3u8\n"
                                "#EXTINF:-1,Open\n"
                                "http://127.0.0.1:9/open.m3u8\n"));
    QTreeWidgetItem* list = MyChannels(*window)->child(0);
    auto* player = MainWindowFixture::Player(*window);
    // The recording player writes a prepared stream as its address followed by its headers.
    const QString guarded =
        QStringLiteral("http://127.0.0.1:9/guarded.m3u8 referrer=https://site.test/watch user-agent=Box/1.0");
    TreeOf(*window)->setCurrentItem(FindRow(list, QStringLiteral("Guarded")));
    // Merely selecting the row prepares the stream, before any play command.
    QCOMPARE(player->prepared.last(), guarded);
    window->channelWindow()->OnCommand(ID_CHANNEL_PLAY);
    QCOMPARE(player->calls.last(), QStringLiteral("SetUrl ") + guarded);
    window->channelWindow()->PlayNeighbour(+1);
    // The next entry has no options, so nothing from the guarded entry carries over to it.
    QCOMPARE(player->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/open.m3u8"));
}

// Found by their name or their playlist's, named with their playlist, and
// found again by their new codes once another playlist was removed.
void OwnChannelsTest::theSearchFindsThemByNameAndPlaylist()
{
    auto window = Start();
    QVERIFY(window);
    // first.m3u is opened first, so Home list is the second playlist and gets new codes once
    // first.m3u is removed.
    window->OpenThing(WriteList(QStringLiteral("first.m3u"), "#EXTINF:-1,Opening channel\nhttp://127.0.0.1:9/first.ts\n"));
    window->OpenThing(WriteList(QStringLiteral("home.m3u"), kNewsList));
    ChannelSearchWindow* search = window->searchWindow();
    // Opens the search with a query and returns the text of each result row.
    const auto found = [search](const QString& query) {
        search->Open(query);
        QStringList rows;
        for (int i = 0; i < search->results()->count(); ++i)
            rows << search->results()->item(i)->text();
        return rows;
    };
    // A result shows the channel's name, a dash, and its playlist.
    QCOMPARE(found(QStringLiteral("loose")), QStringList{QStringLiteral("Loose channel  —  Home list")});
    // All words must match. "home" alone would match all three Home list channels through the
    // playlist's name, and "news" narrows them to the two News channels, so 2 rows.
    QCOMPARE(found(QStringLiteral("home news")).size(), 2);

    m_fixture->prompter.answer = true;
    TreeOf(*window)->setCurrentItem(MyChannels(*window)->child(0));
    window->channelWindow()->RemoveSelectedPlaylist();
    // Removing first.m3u moves Home list's codes, yet the search still finds the channel, with its
    // group after a middle dot.
    QCOMPARE(found(QStringLiteral("second news")), QStringList{QStringLiteral("Second news  —  Home list · News")});
    // Return in the query field plays the first result.
    QTest::keyClick(search->queryField(), Qt::Key_Return);
    QCOMPARE(MainWindowFixture::Player(*window)->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/two.m3u8"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo - Second news"));
    // The removed playlist's channel is no longer found, and the single row says so.
    QCOMPARE(found(QStringLiteral("opening")), QStringList{QStringLiteral("No channel found")});
}

// Remembered by its playlist and address: found again although another
// playlist before it is gone and its code is another.
void OwnChannelsTest::theLastRunsOwnChannelComesBackWithPlay()
{
    const QString first = WriteList(QStringLiteral("first.m3u"), "#EXTINF:-1,Opening channel\nhttp://127.0.0.1:9/first.ts\n");
    const QString home = WriteList(QStringLiteral("home.m3u"), kNewsList);
    {
        auto window = Start();
        QVERIFY(window);
        window->OpenThing(first);
        window->OpenThing(home);
        // Plays Second news from the second playlist, so the close remembers that channel.
        window->channelWindow()->PlayFromCatalogue(
            CodeOf(FindRow(FindRow(MyChannels(*window)->child(1), QStringLiteral("News")), QStringLiteral("Second news"))));
        window->close();
    }
    {
        auto window = Start();
        QVERIFY(window);
        m_fixture->prompter.answer = true;
        // Removes first.m3u's folder, so Home list's channels move to other codes.
        TreeOf(*window)->setCurrentItem(MyChannels(*window)->child(0));
        window->channelWindow()->RemoveSelectedPlaylist();
        // TogglePaused brings back the last run's channel by its playlist and address, although
        // its old code now points elsewhere.
        window->television()->TogglePaused();
        QCOMPARE(MainWindowFixture::Player(*window)->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/two.m3u8"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo - Second news"));
        window->close();
    }
    // Its playlist gone too, it is forgotten without a word.
    QVERIFY(QFile::remove(home));
    QVERIFY(QDir(m_fixture->cache()).removeRecursively());
    auto window = Start();
    QVERIFY(window);
    m_fixture->prompter.answer = true;
    // The folder left first is Home list's, and removing it takes the last trace of the remembered
    // channel.
    TreeOf(*window)->setCurrentItem(MyChannels(*window)->child(0));
    window->channelWindow()->RemoveSelectedPlaylist();
    const qsizetype calls = MainWindowFixture::Player(*window)->calls.size();
    window->television()->TogglePaused();
    // Only the call from TogglePaused itself is added, with no SetUrl.
    QCOMPARE(MainWindowFixture::Player(*window)->calls.size(), calls + 1);  // TogglePaused alone
    QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo"));
    QCOMPARE(m_fixture->prompter.messages.size(), 2);  // the two questions
}

// A file manager drops URLs, a browser's address bar text; at most 16 things
// of one drop are opened, and text beyond its first line is no address.
void OwnChannelsTest::aDropOnEitherWindowOpensWhatItHolds()
{
    auto window = Start();
    QVERIFY(window);
    const QString home = WriteList(QStringLiteral("home.m3u"), kNewsList);
    // Sends a drag enter and, only if it is accepted, a copy drop at 5,5. Returns whether the
    // enter was accepted.
    const auto drop = [](QWidget& target, QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &dropped);
        return true;
    };
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(home)});
    // The file's URL, dropped on the channel window, is opened as a playlist.
    QVERIFY(drop(*window->channelWindow(), files));
    QVERIFY(MyChannels(*window) != nullptr);

    QMimeData address;
    // Only the text's first line is taken, so stream.ts plays and other.ts is ignored.
    address.setText(QStringLiteral("http://127.0.0.1:9/live/stream.ts\nhttp://127.0.0.1:9/other.ts"));
    QVERIFY(drop(*window, address));
    QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo - stream.ts"));

    QMimeData many;
    QList<QUrl> urls;
    // 40 addresses, more than one drop may open.
    for (int i = 0; i < 40; ++i)
        urls << QUrl(QStringLiteral("http://127.0.0.1:9/%1.ts").arg(i));
    many.setUrls(urls);
    const qsizetype calls = MainWindowFixture::Player(*window)->calls.size();
    QVERIFY(drop(*window, many));
    // Each opened address adds one player call, so the count grows by exactly kMaxDroppedThings
    // and the rest of the drop is left unopened.
    QCOMPARE(MainWindowFixture::Player(*window)->calls.size(), calls + kMaxDroppedThings);

    QMimeData nothing;
    // Image data carries neither a URL nor text, so the drag enter is refused.
    nothing.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QVERIFY2(!drop(*window, nothing), "a drop without a file or an address is not taken");
}

}  // namespace vantelo

// QTEST_MAIN supplies main with the application object the widgets need, and the moc include
// builds the meta-object of the Q_OBJECT class declared in this file.
QTEST_MAIN(vantelo::OwnChannelsTest)
#include "own_channels_test.moc"
