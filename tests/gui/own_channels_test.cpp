// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own playlists in the windows, on the offscreen platform with a
// recording player and prompter: opened, played and zapped through, kept
// over a restart, removed after one question, and refused with a reason.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "core/playlists/opened_playlists_store.h"
#include "gui/browser/channel_items.h"
#include "support/main_window_fixture.h"

namespace vantelo {

using test::MainWindowFixture;

namespace {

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
    return window.channelWindow()->findChild<QTreeWidget*>(QStringLiteral("catalogueTree"));
}

// The tree's last top-level folder when it is "My channels", else nullptr.
QTreeWidgetItem* MyChannels(const CLuvaneDlg& window)
{
    QTreeWidget* tree = TreeOf(window);
    QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    return last != nullptr && last->text(0) == QStringLiteral("My channels") ? last : nullptr;
}

QTreeWidgetItem* FindRow(QTreeWidgetItem* folder, const QString& text)
{
    for (int i = 0; i < folder->childCount(); ++i) {
        if (folder->child(i)->text(0) == text)
            return folder->child(i);
    }
    return nullptr;
}

}  // namespace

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

private:
    std::unique_ptr<CLuvaneDlg> Start();
    QString WriteList(const QString& name, const QByteArray& content) const;

    std::unique_ptr<MainWindowFixture> m_fixture;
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

std::unique_ptr<CLuvaneDlg> OwnChannelsTest::Start()
{
    auto window = m_fixture->Make();
    if (!window->OnInitDialog())
        return nullptr;
    return window;
}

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
    QVERIFY2(MyChannels(*window) == nullptr, "the tree is the catalogue's until a playlist is opened");
    window->OpenThing(WriteList(QStringLiteral("home.m3u"), kNewsList));

    QTreeWidgetItem* mine = MyChannels(*window);
    QVERIFY(mine != nullptr);
    QCOMPARE(mine->childCount(), 1);
    QTreeWidgetItem* list = mine->child(0);
    QCOMPARE(list->text(0), QStringLiteral("Home list"));
    QVERIFY2(list->isSelected(), "the playlist just opened is shown selected");
    QVERIFY(list->toolTip(0).startsWith(QStringLiteral("3 channels from ")));
    QTreeWidgetItem* news = FindRow(list, QStringLiteral("News"));
    QVERIFY(news != nullptr);
    QCOMPARE(news->childCount(), 2);
    QVERIFY(FindRow(list, QStringLiteral("Loose channel")) != nullptr);

    // Played as a catalogue channel is, then zapped within its folder.
    auto* player = MainWindowFixture::Player(*window);
    window->channelWindow()->PlayFromCatalogue(CodeOf(news->child(0)));
    QCOMPARE(player->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/one.m3u8"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo - First news"));
    window->channelWindow()->PlayNeighbour(+1);
    QCOMPARE(player->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/two.m3u8"));
    window->channelWindow()->PlayNeighbour(+1);
    QCOMPARE(player->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/one.m3u8"));

    // Favorites.xml holds catalogue channels only.
    auto* add = window->channelWindow()->findChild<QToolButton*>(QStringLiteral("command126"));
    QVERIFY(add != nullptr);
    QVERIFY(!add->isEnabled());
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
    m_fixture->prompter.answer = false;
    window->channelWindow()->RemoveSelectedPlaylist();
    QCOMPARE(m_fixture->prompter.messages.size(), 1);
    QVERIFY(m_fixture->prompter.messages.first().text.contains(QStringLiteral("\"Home list\"")));
    QVERIFY2(MyChannels(*window) != nullptr, "no is no");

    m_fixture->prompter.answer = true;
    TreeOf(*window)->setCurrentItem(MyChannels(*window)->child(0));
    window->channelWindow()->RemoveSelectedPlaylist();
    QCOMPARE(m_fixture->prompter.messages.size(), 2);
    QVERIFY(MyChannels(*window) == nullptr);
    std::vector<OpenedPlaylist> kept;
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
    window->OpenThing(QStringLiteral("http://127.0.0.1:9/live/stream.ts"));
    QCOMPARE(MainWindowFixture::Player(*window)->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/live/stream.ts"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo - stream.ts"));
    QVERIFY(MyChannels(*window) == nullptr);
    QVERIFY(!QFile::exists(m_fixture->appData() + QStringLiteral("/Playlists.xml")));
}

void OwnChannelsTest::whatCannotBeOpenedSaysWhy_data()
{
    QTest::addColumn<QString>("thing");  // "@" stands for the test's folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "@/gone.m3u" << "the file does not exist.";
    QTest::newRow("folder") << "@/folder.m3u" << "it is not a file.";
    QTest::newRow("pipe") << "@/pipe.m3u" << "it is not a file.";
    QTest::newRow("nothing playable") << "@/empty.m3u" << "it holds no channel that can be played.";
    QTest::newRow("javascript") << "javascript:alert(1)" << "only playlist files and http or https addresses can be opened.";
    QTest::newRow("data") << "data:text/plain,hello" << "only playlist files and http or https addresses can be opened.";
    QTest::newRow("relative") << "list.m3u" << "only playlist files and http or https addresses can be opened.";
}

void OwnChannelsTest::whatCannotBeOpenedSaysWhy()
{
    QFETCH(QString, thing);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("folder.m3u")));
    QCOMPARE(mkfifo(QFile::encodeName(m_files->path() + QStringLiteral("/pipe.m3u")).constData(), 0600), 0);
    WriteList(QStringLiteral("empty.m3u"), "#EXTM3U\n#EXTINF:-1,Only a system file\nfile:///etc/passwd\n");
    auto window = Start();
    QVERIFY(window);
    window->OpenThing(thing.replace(QLatin1Char('@'), m_files->path()));
    QCOMPARE(m_fixture->prompter.messages.size(), 1);
    QVERIFY2(m_fixture->prompter.messages.first().text.endsWith(QStringLiteral(": ") + reason),
             qPrintable(m_fixture->prompter.messages.first().text));
    QVERIFY(MyChannels(*window) == nullptr);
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
    QVERIFY(QFile::remove(path));
    auto window = Start();
    QVERIFY(window);
    QTreeWidgetItem* list = MyChannels(*window)->child(0);
    QCOMPARE(list->text(0), QStringLiteral("Home list"));
    QVERIFY2(list->toolTip(0).contains(QStringLiteral("Not read this time: the file does not exist.")),
             qPrintable(list->toolTip(0)));
    QVERIFY2(list->toolTip(0).contains(QStringLiteral("These channels were read on ")), qPrintable(list->toolTip(0)));
    // Its channels are those of the last good copy, still playable.
    QTreeWidgetItem* news = FindRow(list, QStringLiteral("News"));
    QVERIFY(news != nullptr);
    window->channelWindow()->PlayFromCatalogue(CodeOf(news->child(1)));
    QCOMPARE(MainWindowFixture::Player(*window)->calls.last(), QStringLiteral("SetUrl http://127.0.0.1:9/news/two.m3u8"));
}

}  // namespace vantelo

QTEST_MAIN(vantelo::OwnChannelsTest)
#include "own_channels_test.moc"
