// SPDX-License-Identifier: GPL-3.0-or-later
// A channel of the user's own playlist that names a referrer and a user agent:
// what the real player, headless, sends the local server with its own
// playlist check, with the engine's requests, and with the next channel.

#include <algorithm>
#include <clocale>
#include <iterator>
#include <optional>
#include <vector>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "core/app/http_user_agent.h"
#include "player/mpv_player.h"
#include "support/ready_process.h"

namespace vantelo {

namespace {

// What the server requires of /referrer-required/ (stream_server.py); the
// commas and equals signs must reach it as they are.
const QString kReferrer = QStringLiteral("https://referrer.test/watch?channel=1,2");
const QString kAgent = QStringLiteral("Tester/1.0 (X11, Linux) like=Gecko");
const StreamRequestHeaders kHeaders{kReferrer, kAgent};

// One request as the server saw it.
struct Request {
    QString path{};
    std::optional<QString> referrer{};
    QString userAgent{};
    QStringList headerNames{};
};

}  // namespace

class StreamHeadersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aChannelsHeadersReachItsCheckAndTheEngineButNotTheNextChannel();
    void aHeaderThatWouldStartAnotherIsNotSent();
    void aPreparationServesOnlyAPlayWithTheSameHeaders();
    void cleanupTestCase();

private:
    QString Address(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path; }
    // Plays the address with these headers and waits until it plays or fails;
    // true when it plays.
    static bool Plays(MpvPlayer& player, const QString& url, const StreamRequestHeaders& headers);
    // The requests since the last call, in order.
    std::vector<Request> TakeRequests();
    static QString Describe(const std::vector<Request>& requests);

    QProcess m_server;
    int m_port = 0;
};

void StreamHeadersTest::initTestCase()
{
    // A port of its own choosing: no other run of the stream server is in the way.
    m_server.setProgram(QStringLiteral("python3"));
    m_server.setArguments({QStringLiteral(VANTELO_SOURCE_DIR "/tests/support/stream_server.py"),
                           QStringLiteral("--root"), QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral("--port"),
                           QStringLiteral("0"), QStringLiteral("--log-headers")});
    m_port = test::StartAndWaitForReady(m_server);
    QVERIFY2(m_port != 0, "the local stream server did not start");
}

void StreamHeadersTest::init()
{
    TakeRequests();
}

bool StreamHeadersTest::Plays(MpvPlayer& player, const QString& url, const StreamRequestHeaders& headers)
{
    player.SetUrlWithHeaders(url, headers);
    const auto settled = [&] {
        return player.status().state == StreamState::Playing || player.status().state == StreamState::Failed;
    };
    if (!QTest::qWaitFor(settled, 12000))
        qWarning("neither playing nor failed: %s", qPrintable(StatusText(player.status())));
    return player.status().state == StreamState::Playing;
}

std::vector<Request> StreamHeadersTest::TakeRequests()
{
    m_server.waitForReadyRead(0);  // collect what the server has printed by now
    std::vector<Request> requests;
    while (m_server.canReadLine()) {
        const QByteArray line = m_server.readLine().trimmed();
        if (!line.startsWith("HEADERS "))
            continue;
        const QJsonObject seen = QJsonDocument::fromJson(line.mid(8)).object();
        Request request{.path = seen.value(QStringLiteral("path")).toString(),
                        .userAgent = seen.value(QStringLiteral("user-agent")).toString()};
        if (const QJsonValue referrer = seen.value(QStringLiteral("referer")); referrer.isString())
            request.referrer = referrer.toString();
        for (const QJsonValue name : seen.value(QStringLiteral("names")).toArray())
            request.headerNames << name.toString().toLower();
        requests.push_back(request);
    }
    return requests;
}

QString StreamHeadersTest::Describe(const std::vector<Request>& requests)
{
    QStringList lines;
    for (const Request& request : requests)
        lines << request.path + QStringLiteral(" referrer=") + request.referrer.value_or(QStringLiteral("(none)")) +
                     QStringLiteral(" user-agent=") + request.userAgent;
    return lines.join(u'\n');
}

void StreamHeadersTest::cleanupTestCase()
{
    m_server.kill();
    m_server.waitForFinished(5000);
}

namespace {

qsizetype CountOf(const std::vector<Request>& requests, const QString& path)
{
    return std::count_if(requests.begin(), requests.end(), [&](const Request& request) { return request.path == path; });
}

bool AnySegmentUnder(const std::vector<Request>& requests, const QString& folder)
{
    return std::any_of(requests.begin(), requests.end(), [&](const Request& request) {
        return request.path.startsWith(folder) && request.path.endsWith(QStringLiteral(".ts"));
    });
}

bool AllAskedWith(const std::vector<Request>& requests, const std::optional<QString>& referrer, const QString& agent)
{
    return std::all_of(requests.begin(), requests.end(), [&](const Request& request) {
        return request.referrer == referrer && request.userAgent == agent;
    });
}

std::vector<Request> Under(const std::vector<Request>& requests, const QString& folder)
{
    std::vector<Request> under;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(under),
                 [&](const Request& request) { return request.path.startsWith(folder); });
    return under;
}

}  // namespace

// The server refuses the channel without its referrer, so that it plays at
// all says the engine sent it; the log says the player's own check (the
// master, and the variant before the engine reads it) sent both headers too.
void StreamHeadersTest::aChannelsHeadersReachItsCheckAndTheEngineButNotTheNextChannel()
{
    const QString channel = Address(QStringLiteral("/referrer-required/master.m3u8"));
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);

    QVERIFY(Plays(*player, channel, kHeaders));
    QCOMPARE(player->videoSize(), QSize(320, 240));
    std::vector<Request> requests = TakeRequests();
    QVERIFY2(AllAskedWith(requests, kReferrer, kAgent), qPrintable(Describe(requests)));
    QVERIFY2(CountOf(requests, QStringLiteral("/referrer-required/master.m3u8")) == 1, qPrintable(Describe(requests)));
    QVERIFY2(CountOf(requests, QStringLiteral("/referrer-required/hls/index.m3u8")) >= 2, qPrintable(Describe(requests)));
    QVERIFY2(AnySegmentUnder(requests, QStringLiteral("/referrer-required/hls/")), qPrintable(Describe(requests)));

    // Opened again, as resuming a stopped channel does, it asks the same.
    player->Stop();
    TakeRequests();
    player->SetPaused(false);
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 12000);
    requests = TakeRequests();
    QVERIFY2(AllAskedWith(requests, kReferrer, kAgent), qPrintable(Describe(requests)));
    QVERIFY2(AnySegmentUnder(requests, QStringLiteral("/referrer-required/hls/")), qPrintable(Describe(requests)));

    // The next channel names no headers: the program's own user agent, no
    // referrer. The channel before may still have been asking meanwhile.
    QVERIFY(Plays(*player, Address(QStringLiteral("/hls/index.m3u8")), {}));
    requests = Under(TakeRequests(), QStringLiteral("/hls/"));
    QVERIFY2(AllAskedWith(requests, std::nullopt, QString::fromLatin1(kHttpUserAgent)), qPrintable(Describe(requests)));
    QVERIFY2(CountOf(requests, QStringLiteral("/hls/index.m3u8")) >= 2, qPrintable(Describe(requests)));
    QVERIFY2(AnySegmentUnder(requests, QStringLiteral("/hls/")), qPrintable(Describe(requests)));
}

// A line break in a header would end it and start one of the playlist's
// choosing; such a header is left out, and the channel asks as if it named
// none.
void StreamHeadersTest::aHeaderThatWouldStartAnotherIsNotSent()
{
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    const StreamRequestHeaders injecting{QStringLiteral("https://referrer.test/\r\nX-Injected: referrer"),
                                         QStringLiteral("Tester/1.0\r\nX-Injected: agent")};

    QVERIFY(Plays(*player, Address(QStringLiteral("/master.m3u8")), injecting));
    const std::vector<Request> requests = TakeRequests();
    QVERIFY2(CountOf(requests, QStringLiteral("/master.m3u8")) == 1, qPrintable(Describe(requests)));
    QVERIFY2(AnySegmentUnder(requests, QStringLiteral("/hls/")), qPrintable(Describe(requests)));
    QVERIFY2(AllAskedWith(requests, std::nullopt, QString::fromLatin1(kHttpUserAgent)), qPrintable(Describe(requests)));
    for (const Request& request : requests)
        QVERIFY2(!request.headerNames.contains(QStringLiteral("x-injected")), qPrintable(request.path));
}

// Prepared with its headers, a channel that needs them is ready (its check
// would fail without them) and plays from the preparation; played without
// them, a prepared channel is asked for anew.
void StreamHeadersTest::aPreparationServesOnlyAPlayWithTheSameHeaders()
{
    const QString needsReferrer = Address(QStringLiteral("/referrer-required/master.m3u8"));
    const QString plain = Address(QStringLiteral("/master.m3u8"));
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);

    player->PrepareUrlWithHeaders(needsReferrer, kHeaders);
    QTRY_VERIFY_WITH_TIMEOUT(player->IsPrepared(needsReferrer, kHeaders), 5000);
    QVERIFY(!player->IsPrepared(needsReferrer));
    std::vector<Request> requests = TakeRequests();
    QVERIFY2(AllAskedWith(requests, kReferrer, kAgent), qPrintable(Describe(requests)));
    QVERIFY(Plays(*player, needsReferrer, kHeaders));
    requests = TakeRequests();
    QVERIFY2(CountOf(requests, QStringLiteral("/referrer-required/master.m3u8")) == 0, qPrintable(Describe(requests)));
    QVERIFY2(AllAskedWith(requests, kReferrer, kAgent), qPrintable(Describe(requests)));

    player->PrepareUrlWithHeaders(plain, kHeaders);
    QTRY_VERIFY_WITH_TIMEOUT(player->IsPrepared(plain, kHeaders), 5000);
    TakeRequests();
    QVERIFY(Plays(*player, plain, {}));
    requests = Under(TakeRequests(), QStringLiteral("/master.m3u8"));
    QVERIFY2(CountOf(requests, QStringLiteral("/master.m3u8")) == 1, qPrintable(Describe(requests)));
    QVERIFY2(AllAskedWith(requests, std::nullopt, QString::fromLatin1(kHttpUserAgent)), qPrintable(Describe(requests)));
}

}  // namespace vantelo

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // libmpv refuses to start under a locale whose decimal point is not a dot.
    std::setlocale(LC_NUMERIC, "C");
    vantelo::StreamHeadersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "stream_headers_test.moc"
