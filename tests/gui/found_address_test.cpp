// SPDX-License-Identifier: GPL-3.0-or-later
// A dead catalogue channel looked up in the public channel database after the
// program's check: in a real main window with a recording player, against the
// local test stream server, which serves the database's lists from a folder
// the test writes.

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/probe/stream_check_store.h"
#include "core/probe/stream_check_texts.h"
#include "core/refresh/found_address_store.h"
#include "gui/platform/text_contrast.h"
#include "support/file_bytes.h"
#include "support/main_window_fixture.h"
#include "support/scoped_environment.h"
#include "support/stream_server.h"

namespace vantelo {

using test::ScopedEnvironment;

namespace {

const ChannelCode kGood = MakeChannelCode(1, 0);        // 9XJalwa.in, answers
const ChannelCode kMissing = MakeChannelCode(4, 0);     // ABCNews.au, 404
const ChannelCode kClosedPort = MakeChannelCode(4, 1);  // ABCNewsLive.us, nothing listens

// The longest CheckAndWait waits for streamCheckShown, in milliseconds; a whole check, including
// fetching both lists and asking the alternatives, must finish within this time.
constexpr int kCheckWaitMs = 60000;
const QString kServer = QStringLiteral("http://127.0.0.1:18080");
const QByteArray kReferrer = "https://referrer.test/watch?channel=1,2";  // what /referrer-required/ wants

}  // namespace

// The stream server and the certificate trust are set up once for the whole test case; the
// fixture, the environment switch and the window are made again for each test, and Start builds
// the window.
class FoundAddressTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aDeadChannelPlaysTheFirstAlternativeThatAnswers();
    void aFoundAddressThatDiesIsDroppedAtTheNextCheck();
    void listsThatCannotBeReadLeaveTheChannelDead_data();
    void listsThatCannotBeReadLeaveTheChannelDead();

private:
    void Start(const QString& streams = QString(), const QString& blocklist = QString());
    void CheckAndWait();
    void WriteApi(const QString& name, const QByteArray& json) const
    {
        QVERIFY(test::WriteBytes(m_api.filePath(name), json));
    }
    QTreeWidgetItem* Leaf(ChannelCode code) const;
    QTreeWidget* Tree() const { return m_window->channelWindow()->findChild<QTreeWidget*>(QStringLiteral("catalogueTree")); }

    // Passed to the server as --api, so the files written here are served under /api/; init
    // empties it, so no test sees another test's lists or streams.
    QTemporaryDir m_api;
    test::StreamServer m_server;
    // Points SSL_CERT_FILE at the test CA for the whole test case, so HTTPS sources on the test
    // server can be verified by their chain.
    std::unique_ptr<ScopedEnvironment> m_trust;
    // Holds kNoStreamCheckVariable unset for the length of one test, so CheckStreams runs whatever
    // the outer environment says; cleanup releases it.
    std::unique_ptr<ScopedEnvironment> m_allowed;
    std::unique_ptr<test::MainWindowFixture> m_fixture;
    std::unique_ptr<CLuvaneDlg> m_window;
};

void FoundAddressTest::initTestCase()
{
    QVERIFY(m_api.isValid());
    // Started once; it serves the test streams, its certificates and the api folder for every test
    // in this case.
    QVERIFY(m_server.Start(QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral(VANTELO_TEST_CERTIFICATES),
                           {QStringLiteral("--api"), m_api.path()}));
    m_trust = std::make_unique<ScopedEnvironment>("SSL_CERT_FILE", QByteArray(VANTELO_TEST_CERTIFICATES "/ca.pem"));
}

void FoundAddressTest::init()
{
    m_fixture = std::make_unique<test::MainWindowFixture>();
    // Made after the fixture and reset after it in cleanup, so the variable is unset for as long
    // as a window can exist.
    m_allowed = std::make_unique<ScopedEnvironment>(kNoStreamCheckVariable, std::nullopt);
    QVERIFY(QDir().mkpath(m_fixture->appData()));
    // Only files are removed; the folder itself stays, so the server's --api path stays valid.
    for (const QString& file : QDir(m_api.path()).entryList(QDir::Files))
        QFile::remove(m_api.filePath(file));
}

void FoundAddressTest::cleanup()
{
    // The window goes first because it was built from the fixture's services and app data folder.
    m_window.reset();
    m_fixture.reset();
    m_allowed.reset();
    // Drops the test's leftover requests, so the next test's first TakeRequests holds only its
    // own.
    m_server.TakeRequests();
}

// A window whose dead channels are looked up in the given sources, by
// default the lists of the server's api folder.
void FoundAddressTest::Start(const QString& streams, const QString& blocklist)
{
    MainWindowServices services = m_fixture->Services();
    services.catalogueSources = {
        (streams.isEmpty() ? kServer + QStringLiteral("/api/streams.json") : streams).toStdString(),
        (blocklist.isEmpty() ? kServer + QStringLiteral("/api/blocklist.json") : blocklist).toStdString()};
    m_window = std::make_unique<CLuvaneDlg>(std::move(services));
    QVERIFY(m_window->OnInitDialog());
}

void FoundAddressTest::CheckAndWait()
{
    // The spy exists before CheckStreams is called, so an emission during the call is still
    // counted.
    QSignalSpy shown(m_window.get(), &CLuvaneDlg::streamCheckShown);
    m_window->CheckStreams();
    // Exactly one emission is wanted: a second one would mean the check was shown twice.
    QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, kCheckWaitMs);
}

QTreeWidgetItem* FoundAddressTest::Leaf(ChannelCode code) const
{
    // Walks every item of the catalogue tree and matches the channel code kept in column 0 under
    // Qt::UserRole; returns the first match, or nullptr if no leaf has that code.
    for (QTreeWidgetItemIterator it(Tree()); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == code)
            return *it;
    }
    return nullptr;
}

void FoundAddressTest::aDeadChannelPlaysTheFirstAlternativeThatAnswers()
{
    // The missing channel's alternatives: one the player may not play, one
    // dead, then one that answers only with its referrer. The closed port's
    // channel is withdrawn, though the list has a good stream of it; the
    // answering channel's alternative is never asked.
    WriteApi(QStringLiteral("streams.json"),
             R"([{"channel": "ABCNews.au", "url": "file:///etc/passwd", "referrer": null},
                 {"channel": "ABCNews.au", "feed": "hd", "url": ")" + kServer.toUtf8() + R"(/status/410"},
                 {"channel": "ABCNews.au", "url": ")" + kServer.toUtf8() + R"(/referrer-required/stream.ts",
                  "http_referrer": ")" + kReferrer + R"(", "user_agent": "TestAgent/1.0", "quality": "720p"},
                 {"channel": "ABCNews.au", "url": ")" + kServer.toUtf8() + R"(/stream.ts?never"},
                 {"channel": "ABCNewsLive.us", "url": ")" + kServer.toUtf8() + R"(/stream.ts?blocked"},
                 {"channel": "9XJalwa.in", "url": ")" + kServer.toUtf8() + R"(/stream.ts?good"}])");
    // The blocklist names ABCNewsLive.us, so its stream.ts?blocked entry must not be used although
    // it would answer.
    WriteApi(QStringLiteral("blocklist.json"), R"([{"channel": "ABCNewsLive.us", "ref": "https://owner.test/"}])");
    Start();
    // Discards the requests made while the window started, so asked holds only those of the check.
    m_server.TakeRequests();
    // One second of slack below the check's start lets a stored time coarser than the clock still
    // compare as inside the check.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    CheckAndWait();

    const QStringList asked = m_server.TakeRequests();
    QVERIFY2(asked.contains(QStringLiteral("/api/blocklist.json")) && asked.contains(QStringLiteral("/api/streams.json")),
             qPrintable(asked.join(QLatin1Char(' '))));
    // The dead hd entry was asked, so the lookup went past it to the referrer entry rather than
    // skipping straight there.
    QVERIFY(asked.contains(QStringLiteral("/status/410")));
    // Both lists are fetched once per check, however many channels need an alternative.
    QCOMPARE(asked.count(QStringLiteral("/api/streams.json")), 1);
    const StreamCheckResults& results = m_window->streamCheck();
    // The channel's own outcome stays HttpError; the found address is kept beside it, not in place
    // of it.
    QCOMPARE(results.outcomes.at(kMissing).verdict, Verdict::HttpError);
    // Only kMissing gains an address: kGood answered on its own and kClosedPort is withdrawn by
    // the blocklist.
    QCOMPARE(results.found.size(), 1u);
    const FoundAddress found = results.found.at(kMissing);
    QCOMPARE(found.address, kServer + QStringLiteral("/referrer-required/stream.ts"));
    QCOMPARE(found.referrer, QString::fromUtf8(kReferrer));
    QCOMPARE(found.userAgent, QStringLiteral("TestAgent/1.0"));
    QCOMPARE(found.source, kServer + QStringLiteral("/api/streams.json"));
    QVERIFY(found.foundAt >= before && found.foundAt <= QDateTime::currentDateTimeUtc());
    // Once an address is found, the channel no longer counts as known not to answer, while the
    // withdrawn channel still does.
    QVERIFY(!results.KnownNotToAnswer(kMissing));
    QVERIFY(results.KnownNotToAnswer(kClosedPort));

    // Shown as answering, with a word on where its address came from; the
    // withdrawn channel stays dimmed.
    const QString note =
        QStringLiteral("Plays an address found in the public channel database on ") + CheckTimeText(found.foundAt, {});
    QTreeWidgetItem* missing = Leaf(kMissing);
    QCOMPARE(missing->toolTip(0), note);
    QVERIFY(!missing->data(0, Qt::ForegroundRole).isValid());
    QCOMPARE(Leaf(kClosedPort)->foreground(0).color(), ReadableDimmedText(m_window->channelWindow()->palette()));
    // Only the first 31 characters are compared, which ends the text at "check"; kMissing counts
    // among those that answered.
    QCOMPARE(missing->parent()->toolTip(0).left(31), QStringLiteral("1 of 2 channels answered, check"));
    Tree()->setCurrentItem(missing);
    // Selecting the leaf fills the description pane, which must end with the same note as the tool
    // tip.
    QVERIFY(m_window->channelWindow()->findChild<QPlainTextEdit*>(QStringLiteral("description"))->toPlainText().endsWith(note));

    // Played with its headers; a channel whose own address answers plays it.
    auto* player = test::MainWindowFixture::Player(*m_window);
    m_window->channelWindow()->PlayFromCatalogue(kMissing);
    // The list entry's referrer and user agent travel with the address into the player's SetUrl
    // call.
    const QString played = QStringLiteral("SetUrl ") + kServer +
                           QStringLiteral("/referrer-required/stream.ts referrer=") + QString::fromUtf8(kReferrer) +
                           QStringLiteral(" user-agent=TestAgent/1.0");
    QCOMPARE(player->calls.last(), played);
    m_window->channelWindow()->PlayFromCatalogue(kGood);
    // kGood plays its own /stream.ts, never the ?good entry from the list.
    QCOMPARE(player->calls.last(), QStringLiteral("SetUrl ") + kServer + QStringLiteral("/stream.ts"));

    // Kept for the next start, which plays it before any check.
    std::map<ChannelCode, FoundAddress> kept;
    // The found addresses were written to the app data folder during the check.
    QVERIFY(LoadFoundAddresses(m_fixture->appData() + QLatin1Char('/') + kFoundAddressesFileName, kept));
    QCOMPARE(kept, results.found);
    m_window.reset();
    // Setting the variable to 1 stops the new window from checking, so whatever it plays comes
    // from the kept file alone.
    ScopedEnvironment refusal(kNoStreamCheckVariable, QByteArray("1"));
    Start();
    QCOMPARE(m_window->streamCheck().found, kept);
    m_window->channelWindow()->PlayFromCatalogue(kMissing);
    QCOMPARE(test::MainWindowFixture::Player(*m_window)->calls.last(), played);
    // Neither start asked the kGood list entry, so kGood's own answer kept that alternative
    // unused.
    QVERIFY(!m_server.TakeRequests().contains(QStringLiteral("/stream.ts?good")));

    // A check kept as having found the channel's own address answering (an
    // older program's, say) leaves the found address unused.
    StreamCheckResults answering = m_window->streamCheck();
    // Marks kMissing's own address as answering in a copy of the stored check; the window is then
    // reset so the copy can be saved and read back on the next start.
    answering.outcomes[kMissing] = {Verdict::Ok, QStringLiteral("MPEG-TS stream")};
    m_window.reset();
    QVERIFY(SaveStreamCheck(m_fixture->appData() + QLatin1Char('/') + kStreamCheckFileName, answering));
    Start();
    // With the stored outcome Ok, the kept found address is not loaded, and the channel plays its
    // own /missing.ts.
    QVERIFY(m_window->streamCheck().found.empty());
    m_window->channelWindow()->PlayFromCatalogue(kMissing);
    QCOMPARE(test::MainWindowFixture::Player(*m_window)->calls.last(), QStringLiteral("SetUrl ") + kServer + QStringLiteral("/missing.ts"));
}

void FoundAddressTest::aFoundAddressThatDiesIsDroppedAtTheNextCheck()
{
    // A copy of a real stream in the api folder makes /api/alt.ts answer during the first check.
    QVERIFY(QFile::copy(QStringLiteral(VANTELO_TEST_STREAMS "/stream.ts"), m_api.filePath(QStringLiteral("alt.ts"))));
    WriteApi(QStringLiteral("streams.json"),
             R"([{"channel": "ABCNews.au", "url": ")" + kServer.toUtf8() + R"(/api/alt.ts"}])");
    WriteApi(QStringLiteral("blocklist.json"), "[]");
    Start();
    CheckAndWait();
    QCOMPARE(m_window->streamCheck().found.at(kMissing).address, kServer + QStringLiteral("/api/alt.ts"));
    m_server.TakeRequests();

    // The alternative dies: the next check asks the channel's own address
    // first, then the one it played, and drops it.
    QVERIFY(QFile::remove(m_api.filePath(QStringLiteral("alt.ts"))));
    CheckAndWait();
    const QStringList asked = m_server.TakeRequests();
    // /missing.ts must have been asked and must come before /api/alt.ts in the request order.
    QVERIFY2(asked.indexOf(QStringLiteral("/missing.ts")) >= 0 &&
                 asked.indexOf(QStringLiteral("/missing.ts")) < asked.indexOf(QStringLiteral("/api/alt.ts")),
             qPrintable(asked.join(QLatin1Char(' '))));
    QVERIFY(m_window->streamCheck().found.empty());
    QVERIFY(m_window->streamCheck().KnownNotToAnswer(kMissing));
    QVERIFY(Leaf(kMissing)->toolTip(0).startsWith(QStringLiteral("Did not answer: HTTP 404")));
    m_window->channelWindow()->PlayFromCatalogue(kMissing);
    QCOMPARE(test::MainWindowFixture::Player(*m_window)->calls.last(), QStringLiteral("SetUrl ") + kServer + QStringLiteral("/missing.ts"));
    // Seeded with an entry, so an empty map after loading shows the file was read and held no
    // addresses.
    std::map<ChannelCode, FoundAddress> kept{{kGood, {}}};
    QVERIFY(LoadFoundAddresses(m_fixture->appData() + QLatin1Char('/') + kFoundAddressesFileName, kept));
    QVERIFY(kept.empty());
}

void FoundAddressTest::listsThatCannotBeReadLeaveTheChannelDead_data()
{
    QTest::addColumn<QString>("streams");
    QTest::addColumn<QString>("blocklist");
    QTest::addColumn<QByteArray>("body");
    const QString good = kServer + QStringLiteral("/api/streams.json");
    const QString blocklist = kServer + QStringLiteral("/api/blocklist.json");
    // A well-formed list whose address answers, so in each row only the way the list is reached
    // can keep the channel dead.
    const QByteArray list = R"([{"channel": "ABCNews.au", "url": ")" + kServer.toUtf8() + R"(/stream.ts"}])";
    QTest::newRow("not JSON") << good << blocklist << QByteArray("<html>502 Bad Gateway</html>");
    // Cutting the last three bytes leaves the JSON unfinished.
    QTest::newRow("truncated") << good << blocklist << list.left(list.size() - 3);
    QTest::newRow("a certificate for another name")
        << QStringLiteral("https://127.0.0.1:18444/api/streams.json") << blocklist << list;
    QTest::newRow("a redirect loop") << kServer + QStringLiteral("/hostile/redirect-loop.m3u8") << blocklist << list;
    QTest::newRow("a gzip bomb") << kServer + QStringLiteral("/hostile/gzip-bomb.m3u8") << blocklist << list;
    QTest::newRow("404") << kServer + QStringLiteral("/api/none.json") << blocklist << list;
    // The streams list is good, but an unreadable blocklist still means no address is taken from
    // it.
    QTest::newRow("a blocklist that cannot be read") << good << kServer + QStringLiteral("/status/500") << list;
    // A local folder given in place of a list address.
    QTest::newRow("a folder") << QDir::tempPath() << blocklist << list;
}

void FoundAddressTest::listsThatCannotBeReadLeaveTheChannelDead()
{
    QFETCH(QString, streams);
    QFETCH(QString, blocklist);
    QFETCH(QByteArray, body);
    WriteApi(QStringLiteral("streams.json"), body);
    WriteApi(QStringLiteral("blocklist.json"), "[]");
    Start(streams, blocklist);
    CheckAndWait();
    // In every row the check still finishes and shows its results, with no found address and the
    // channel's own 404 shown.
    QVERIFY(m_window->streamCheck().found.empty());
    QVERIFY(m_window->streamCheck().KnownNotToAnswer(kMissing));
    QVERIFY(Leaf(kMissing)->toolTip(0).startsWith(QStringLiteral("Did not answer: HTTP 404")));
}

}  // namespace vantelo

QTEST_MAIN(vantelo::FoundAddressTest)
#include "found_address_test.moc"
