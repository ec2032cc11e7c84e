// SPDX-License-Identifier: GPL-3.0-or-later
// The program's check of the catalogue's streams, in a real main window with a
// recording player, against the local test stream server that the test
// catalogue points at: what is marked and said, when a check runs, and that
// the windows keep working while one does.

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/browser/favorites_store.h"
#include "core/playlists/own_channel_code.h"
#include "core/probe/stream_check_store.h"
#include "core/probe/stream_check_texts.h"
#include "gui/catalogue/stream_checker.h"
#include "gui/platform/text_contrast.h"
#include "support/file_bytes.h"
#include "support/main_window_fixture.h"
#include "support/scoped_environment.h"
#include "support/stream_server.h"
#include "tools/probe/probe_server.h"

namespace vantelo {

using test::ScopedEnvironment;

namespace {

const ChannelCode kGood = MakeChannelCode(1, 0);
const ChannelCode kGoodHls = MakeChannelCode(1, 1);
const ChannelCode kGoodOverHttps = MakeChannelCode(1, 3);
const ChannelCode kMissing = MakeChannelCode(4, 0);      // the server answers 404
const ChannelCode kClosedPort = MakeChannelCode(4, 1);   // nothing listens
const ChannelCode kAlsoInCountry = MakeChannelCode(13, 0);

// How long a whole check may take here: its own limit, and room to spare.
constexpr int kCheckWaitMs = 60000;

}  // namespace

class StreamCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aCheckAtStartMarksWhatDidNotAnswer();
    void startChecksOnlyWhenDue_data();
    void startChecksOnlyWhenDue();
    void f5ChecksAgain();
    void ownChannelsAreCheckedAsThePlayerAsksThem();
    void aChannelOpeningHoldsTheCheck();
    void windowsStayResponsiveWhileSlowAddressesAreChecked();
    void theNotePushedTheDescriptionOutOfView_data();
    void theNotePushedTheDescriptionOutOfView();

private:
    void Start();
    QString ResultsPath() const { return m_fixture->appData() + QLatin1Char('/') + kStreamCheckFileName; }
    QTreeWidget* Tree() const { return m_window->channelWindow()->findChild<QTreeWidget*>(QStringLiteral("catalogueTree")); }
    QTreeWidget* Favourites() const
    {
        return m_window->channelWindow()->findChild<QTreeWidget*>(QStringLiteral("favoritesList"));
    }
    QPlainTextEdit* Description() const
    {
        return m_window->channelWindow()->findChild<QPlainTextEdit*>(QStringLiteral("description"));
    }
    QTreeWidgetItem* Leaf(ChannelCode code) const;
    QTreeWidgetItem* Folder(const QString& caption) const;
    void WriteResults(const QDateTime& checkedAt);

    test::StreamServer m_server;
    std::unique_ptr<ScopedEnvironment> m_trust;
    std::unique_ptr<ScopedEnvironment> m_allowed;
    std::unique_ptr<test::MainWindowFixture> m_fixture;
    std::unique_ptr<CLuvaneDlg> m_window;
};

void StreamCheckTest::initTestCase()
{
    QVERIFY(m_server.Start(QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral(VANTELO_TEST_CERTIFICATES)));
    // The HTTPS channel's server has a certificate of the test authority.
    m_trust = std::make_unique<ScopedEnvironment>("SSL_CERT_FILE", QByteArray(VANTELO_TEST_CERTIFICATES "/ca.pem"));
}

void StreamCheckTest::init()
{
    m_fixture = std::make_unique<test::MainWindowFixture>();
    m_allowed = std::make_unique<ScopedEnvironment>(kNoStreamCheckVariable, std::nullopt);
    QVERIFY(QDir().mkpath(m_fixture->appData()));
}

void StreamCheckTest::cleanup()
{
    m_window.reset();
    m_fixture.reset();
    m_allowed.reset();
    m_server.TakeRequests();
}

void StreamCheckTest::Start()
{
    m_window = m_fixture->Make();
    QVERIFY(m_window->OnInitDialog());
}

QTreeWidgetItem* StreamCheckTest::Leaf(ChannelCode code) const
{
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == code)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* StreamCheckTest::Folder(const QString& caption) const
{
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == 0 && (*it)->text(0) == caption)
            return *it;
    }
    return nullptr;
}

// A results file that says the missing channel failed, checked at that time.
void StreamCheckTest::WriteResults(const QDateTime& checkedAt)
{
    StreamCheckResults results;
    results.checkedAt = QDateTime::fromSecsSinceEpoch(checkedAt.toSecsSinceEpoch(), Qt::UTC);
    results.outcomes[kGood] = {Verdict::Ok, QStringLiteral("MPEG-TS stream")};
    results.outcomes[kMissing] = {Verdict::HttpError, QStringLiteral("HTTP 404")};
    QVERIFY(SaveStreamCheck(ResultsPath(), results));
}

void StreamCheckTest::aCheckAtStartMarksWhatDidNotAnswer()
{
    FavoritesLists favourites;
    favourites.names.append(QStringLiteral("Missing"));
    favourites.codes.append(kMissing);
    favourites.icons.append(4);
    favourites.names.append(QStringLiteral("Local TS"));
    favourites.codes.append(kGood);
    favourites.icons.append(1);
    QVERIFY(SaveFavorites(m_fixture->appData() + QStringLiteral("/Favorites.xml"), favourites));

    Start();
    QSignalSpy shown(m_window.get(), &CLuvaneDlg::streamCheckShown);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, kCheckWaitMs);

    const StreamCheckResults& results = m_window->streamCheck();
    for (const ChannelCode code : {kGood, kGoodHls, kGoodOverHttps, kAlsoInCountry})
        QCOMPARE(results.outcomes.at(code).verdict, Verdict::Ok);
    QCOMPARE(results.outcomes.at(kMissing), (StreamCheckOutcome{Verdict::HttpError, QStringLiteral("HTTP 404")}));
    QCOMPARE(results.outcomes.at(kClosedPort).verdict, Verdict::ConnectionFailed);

    // What was found is kept in its own file, reasons and all.
    const QByteArray file = test::ReadBytes(ResultsPath());
    QVERIFY2(file.contains("id=\"4\" verdict=\"http-error\" detail=\"HTTP 404\""), file.constData());
    QVERIFY2(file.contains("id=\"65540\" verdict=\"connection-failed\""), file.constData());
    StreamCheckResults read;
    QVERIFY(LoadStreamCheck(ResultsPath(), read));
    QCOMPARE(read, results);

    // Working channels look as they always did; the others are dimmed, marked
    // and say why and when.
    const QString checked = CheckTimeText(results.checkedAt, {});
    QTreeWidgetItem* good = Leaf(kGood);
    QVERIFY(good->toolTip(0).isEmpty());
    QVERIFY(!good->data(0, Qt::ForegroundRole).isValid());
    QTreeWidgetItem* missing = Leaf(kMissing);
    QCOMPARE(missing->toolTip(0), QStringLiteral("Did not answer: HTTP 404, checked ") + checked);
    QCOMPARE(Leaf(kClosedPort)->toolTip(0), QStringLiteral("Did not answer: no connection, checked ") + checked);
    QCOMPARE(missing->foreground(0).color(), ReadableDimmedText(m_window->channelWindow()->palette()));
    QVERIFY(missing->foreground(0).color() != Tree()->palette().color(QPalette::Text));
    QVERIFY(missing->icon(0).cacheKey() != good->icon(0).cacheKey());
    QCOMPARE(missing->text(0), ChannelText(m_window->channelNames(), kMissing));

    // Folders keep their captions and count in their tooltips.
    QTreeWidgetItem* news = Folder(QStringLiteral("News"));
    QVERIFY(news != nullptr);
    QCOMPARE(news->toolTip(0), QStringLiteral("0 of 2 channels answered, checked ") + checked);
    QCOMPARE(Folder(QStringLiteral("Music"))->toolTip(0), QStringLiteral("4 of 4 channels answered, checked ") + checked);

    // The description box says it for the selected channel.
    Tree()->setCurrentItem(missing);
    QCOMPARE(Description()->toPlainText(),
             ChannelText(m_window->channelDescriptions(), kMissing) + QStringLiteral("\n\n") + missing->toolTip(0));
    Tree()->setCurrentItem(good);
    QVERIFY(!Description()->toPlainText().contains(QStringLiteral("checked")));

    // So does the favourites list.
    QCOMPARE(Favourites()->topLevelItem(0)->toolTip(0), missing->toolTip(0));
    QVERIFY(Favourites()->topLevelItem(1)->toolTip(0).isEmpty());
}

void StreamCheckTest::theNotePushedTheDescriptionOutOfView_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& pack : QDir(test::kShippedLanguages).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QTest::newRow(qPrintable(pack)) << pack;
}

// In the longer languages the note of a channel that did not answer took three
// lines of the box before the description, which was left below its edge.
void StreamCheckTest::theNotePushedTheDescriptionOutOfView()
{
    QFETCH(QString, language);
    WriteResults(QDateTime::currentDateTimeUtc());
    SettingsRecord settings;
    settings.language = language;
    QVERIFY(m_fixture->StoreSettings(settings));
    ScopedEnvironment refusal(kNoStreamCheckVariable, QByteArray("1"));
    Start();
    m_window->channelWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window->channelWindow()));

    Tree()->setCurrentItem(Leaf(kMissing));
    const QString description = ChannelText(m_window->channelDescriptions(), kMissing);
    QVERIFY(!description.isEmpty());
    QVERIFY(Description()->toPlainText().startsWith(description));
    QVERIFY(Description()->toPlainText().endsWith(Leaf(kMissing)->toolTip(0)));
    // The box shows its text from the top: the description's first line is in view.
    QCOMPARE(Description()->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);
}

void StreamCheckTest::startChecksOnlyWhenDue_data()
{
    QTest::addColumn<QByteArray>("file");  // "fresh", "old", "unreadable" or nothing
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("checks");
    QTest::newRow("first start") << QByteArray() << false << true;
    QTest::newRow("checked an hour ago") << QByteArray("fresh") << false << false;
    QTest::newRow("checked over a day ago") << QByteArray("old") << false << true;
    QTest::newRow("unreadable results") << QByteArray("unreadable") << false << true;
    QTest::newRow("refused by the environment") << QByteArray() << true << false;
}

void StreamCheckTest::startChecksOnlyWhenDue()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, refused);
    QFETCH(bool, checks);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (file == "fresh")
        WriteResults(now.addSecs(-3600));
    else if (file == "old")
        WriteResults(now.addSecs(-kStreamCheckMaxAgeSeconds - 3600));
    else if (file == "unreadable")
        QVERIFY(test::WriteBytes(ResultsPath(), "<StreamCheck checked=\"2026-12-12T18:04:00Z\"><Chan"));
    ScopedEnvironment refusal(kNoStreamCheckVariable, refused ? std::optional<QByteArray>("1") : std::nullopt);
    m_server.TakeRequests();

    Start();
    QCOMPARE(m_window->streamCheckRunning(), checks);
    if (!checks) {
        // Nothing was asked of the catalogue's servers; what the file holds is shown.
        QCoreApplication::processEvents();
        QCOMPARE(m_server.TakeRequests(), QStringList());
        if (file == "fresh")
            QVERIFY(Leaf(kMissing)->toolTip(0).startsWith(QStringLiteral("Did not answer: HTTP 404")));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->streamCheckRunning(), kCheckWaitMs);
    QVERIFY(!m_server.TakeRequests().isEmpty());
    // The file now holds this check, whatever stood there before.
    StreamCheckResults read;
    QVERIFY(LoadStreamCheck(ResultsPath(), read));
    QVERIFY(!read.IsStale(QDateTime::currentDateTimeUtc()));
    QCOMPARE(read.outcomes.at(kClosedPort).verdict, Verdict::ConnectionFailed);
}

void StreamCheckTest::f5ChecksAgain()
{
    // Even with the check at start refused, F5 is the user's own request.
    ScopedEnvironment refusal(kNoStreamCheckVariable, QByteArray("1"));
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-3600);
    WriteResults(earlier);
    Start();
    QVERIFY(!m_window->streamCheckRunning());
    QSignalSpy shown(m_window.get(), &CLuvaneDlg::streamCheckShown);

    QVERIFY(QTest::qWaitForWindowExposed(m_window->channelWindow()));
    m_window->channelWindow()->activateWindow();
    QTRY_VERIFY(m_window->channelWindow()->isActiveWindow());
    QTest::keyClick(Tree(), Qt::Key_F5);
    QVERIFY(m_window->streamCheckRunning());
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, kCheckWaitMs);
    QVERIFY(m_window->streamCheck().checkedAt > earlier);
    QCOMPARE(m_window->streamCheck().outcomes.at(kClosedPort).verdict, Verdict::ConnectionFailed);
    QVERIFY(Leaf(kClosedPort)->toolTip(0).startsWith(QStringLiteral("Did not answer: no connection")));

    // Once more: a second F5 is a second check.
    QTest::keyClick(Tree(), Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, kCheckWaitMs);
}

// The user's own channels are checked with the headers their playlist names
// (a server that wants its referrer answers), marked as the catalogue's are,
// and never written to StreamCheck.xml, whose codes outlive the run.
void StreamCheckTest::ownChannelsAreCheckedAsThePlayerAsksThem()
{
    ScopedEnvironment refusal(kNoStreamCheckVariable, QByteArray("1"));
    QTemporaryDir lists;
    const QString path = lists.filePath(QStringLiteral("own.m3u"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#EXTM3U\n"
               "#EXTINF:-1,Plain\nhttp://127.0.0.1:18080/stream.ts\n"
               "#EXTINF:-1,Guarded\n#EXTVLCOPT:http-referrer=https://referrer.test/watch?channel=1,2\n"
               "http://127.0.0.1:18080/referrer-required/stream.ts\n"
               "#EXTINF:-1,Gone\nhttp://127.0.0.1:18080/no-such-stream.ts\n");
    file.close();
    const QString before = lists.filePath(QStringLiteral("before.m3u"));
    QFile beforeFile(before);
    QVERIFY(beforeFile.open(QIODevice::WriteOnly));
    beforeFile.write("#EXTINF:-1,Before\nhttp://127.0.0.1:18080/stream.ts\n");
    beforeFile.close();
    Start();
    m_window->OpenThing(before);
    m_window->OpenThing(path);
    QSignalSpy shown(m_window.get(), &CLuvaneDlg::streamCheckShown);
    m_window->CheckStreams();
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, kCheckWaitMs);

    const auto verdictOf = [this](const char* name) -> std::optional<Verdict> {
        for (const auto& [code, outcome] : m_window->streamCheck().outcomes) {
            if (const M3uEntry* entry = m_window->ownChannels().Find(code); entry && entry->name == QLatin1String(name))
                return outcome.verdict;
        }
        return std::nullopt;
    };
    QCOMPARE(verdictOf("Plain"), Verdict::Ok);
    QCOMPARE(verdictOf("Guarded"), Verdict::Ok);
    QCOMPARE(verdictOf("Gone"), Verdict::HttpError);

    // The playlist before it removed, its channels' codes move; what the
    // check found moves with them.
    test::RecordingPrompter& prompter = m_fixture->prompter;
    prompter.answer = true;
    Tree()->setCurrentItem(Folder(QStringLiteral("before.m3u")));
    m_window->channelWindow()->RemoveSelectedPlaylist();
    QVERIFY(Folder(QStringLiteral("before.m3u")) == nullptr);
    QCOMPARE(verdictOf("Before"), std::nullopt);
    QCOMPARE(verdictOf("Gone"), Verdict::HttpError);
    QCOMPARE(verdictOf("Guarded"), Verdict::Ok);
    QTreeWidgetItem* playlist = Folder(QStringLiteral("own.m3u"));
    QVERIFY(playlist != nullptr);
    QVERIFY2(playlist->toolTip(0).startsWith(QStringLiteral("3 channels from ")), qPrintable(playlist->toolTip(0)));
    QVERIFY2(playlist->toolTip(0).contains(QStringLiteral("2 of 3 channels answered")), qPrintable(playlist->toolTip(0)));

    StreamCheckResults kept;
    QVERIFY(LoadStreamCheck(ResultsPath(), kept));
    QVERIFY(!kept.outcomes.empty());
    for (const auto& [code, outcome] : kept.outcomes)
        QVERIFY2(IsValidChannelCode(code), qPrintable(QString::number(code, 16)));
}

void StreamCheckTest::aChannelOpeningHoldsTheCheck()
{
    ScopedEnvironment refusal(kNoStreamCheckVariable, QByteArray("1"));
    Start();
    QSignalSpy shown(m_window.get(), &CLuvaneDlg::streamCheckShown);
    test::MainWindowFixture::Player(*m_window)->opening = true;
    m_server.TakeRequests();
    m_window->CheckStreams();
    // While the player opens a stream the check asks nothing; the local
    // channels would all have been decided in this time otherwise.
    QVERIFY(!QTest::qWaitFor([&] { return shown.count() > 0; }, 2000));
    QCOMPARE(m_server.TakeRequests(), QStringList());
    test::MainWindowFixture::Player(*m_window)->opening = false;
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, kCheckWaitMs);
    QCOMPARE(m_window->streamCheck().outcomes.at(kMissing).verdict, Verdict::HttpError);
}

// A thousand addresses whose server answers each only after 5 s: the check
// runs for its whole limit, and the GUI thread goes on handling its events
// all the while. Nothing undecided is reported as failing.
void StreamCheckTest::windowsStayResponsiveWhileSlowAddressesAreChecked()
{
    test::ProbeServer slowServer;
    QVERIFY(slowServer.Start());
    std::vector<ProbeTarget> targets;
    for (ChannelCode code = 1; code <= 1000; ++code)
        targets.push_back({code, slowServer.Url("/delay/5000/ok.ts?" + std::to_string(code))});

    StreamChecker checker([targets] { return targets; }, [] { return false; },
                          {.concurrency = 16, .channelTimeout = std::chrono::milliseconds(8000),
                           .runLimit = std::chrono::milliseconds(3000)});
    QSignalSpy finished(&checker, &StreamChecker::finished);
    QVERIFY(checker.Start());
    QVERIFY(!checker.Start());  // one check at a time

    // A chain of queued calls, each posting the next, as a window's events
    // would come: all are handled while the check is still running.
    int handled = 0;
    std::function<void()> next = [&] {
        if (++handled < 50)
            QMetaObject::invokeMethod(&checker, next, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&checker, next, Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(handled, 50, kCheckWaitMs);
    QVERIFY2(checker.isRunning(), "the queued calls were handled only after the check");

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kCheckWaitMs);
    const auto results = finished.at(0).at(0).value<StreamCheckResults>();
    QVERIFY(results.outcomes.empty());

    // Going away in the middle of a check ends it without waiting for the servers.
    QVERIFY(checker.Start());
}

}  // namespace vantelo

QTEST_MAIN(vantelo::StreamCheckTest)
#include "stream_check_test.moc"
