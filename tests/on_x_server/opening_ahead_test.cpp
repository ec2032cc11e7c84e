// SPDX-License-Identifier: GPL-3.0-or-later
// A channel selected beside the one playing is opened ahead by a second engine
// instance, paused and muted, and shown at once when chosen. The real player
// with its picture, against the local server's request log.

#include <clocale>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "player/memory_shortage.h"
#include "player/mpv_names.h"
#include "player/mpv_player.h"
#include "player/mpv_video_surface.h"
#include "player/mpv_video_widget.h"
#include "support/plays.h"
#include "support/stream_server.h"

namespace vantelo {

using test::Plays;

namespace {

const QString kServer = QStringLiteral("http://127.0.0.1:%1").arg(test::StreamServer::kPort);
const QString kPlaying = kServer + QStringLiteral("/stream.ts");
const QString kLive = kServer + QStringLiteral("/live.ts");

// What the X server shows in the picture's window.
QImage PictureOnScreen(const MpvPlayer& player)
{
    const MpvVideoSurface* surface = player.findChild<MpvVideoWidget*>()->surface();
    return surface->screen()->grabWindow(surface->winId()).toImage();
}

bool AllBlack(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) > 16)
                return false;
        }
    }
    return true;
}

}  // namespace

class OpeningAheadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aSelectedChannelIsShownWhenChosenWithoutAskingAgain_data();
    void aSelectedChannelIsShownWhenChosenWithoutAskingAgain();
    void aLiveChannelIsShownFromItsNewestPart_data();
    void aLiveChannelIsShownFromItsNewestPart();
    void theStandbyLetsItsStreamGo_data();
    void theStandbyLetsItsStreamGo();
    void aChannelThatFailedAheadShowsItsReasonAtOnce_data();
    void aChannelThatFailedAheadShowsItsReasonAtOnce();
    void nothingIsOpenedAheadWhenNothingPlaysOrMemoryIsShort();
    void shortOfMemoryReadsWhatTheKernelSays_data();
    void shortOfMemoryReadsWhatTheKernelSays();

private:
    // A player with its picture on the screen, playing kPlaying.
    std::unique_ptr<MpvPlayer> PlayingPlayer(MpvPlayerOptions options = {});
    static bool OpenedAhead(const MpvPlayer& player, const QString& url);

    test::StreamServer m_server;
    bool m_memoryShort = false;
};

void OpeningAheadTest::initTestCase()
{
    QVERIFY2(m_server.Start(QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral(VANTELO_TEST_CERTIFICATES)),
             "the local stream server did not start");
}

void OpeningAheadTest::init()
{
    m_memoryShort = false;
    m_server.TakeRequests();
    m_server.TakeClosedConnections();
}

std::unique_ptr<MpvPlayer> OpeningAheadTest::PlayingPlayer(MpvPlayerOptions options)
{
    options.shortOfMemory = [this] { return m_memoryShort; };
    auto player = MpvPlayer::Create(options);
    if (!player)
        return nullptr;
    player->resize(320, 240);
    player->show();
    if (!QTest::qWaitForWindowExposed(player.get()) || !Plays(*player, kPlaying))
        return nullptr;
    return player;
}

bool OpeningAheadTest::OpenedAhead(const MpvPlayer& player, const QString& url)
{
    return QTest::qWaitFor(
        [&] {
            return player.openedAhead() == url && player.openedAheadStatus() != nullptr &&
                   player.openedAheadStatus()->state == StreamState::Playing;
        },
        10000);
}

void OpeningAheadTest::aSelectedChannelIsShownWhenChosenWithoutAskingAgain_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("askedOnce");
    QTest::newRow("MPEG-TS") << QStringLiteral("/two-languages.ts") << QStringList{QStringLiteral("/two-languages.ts")};
    // The variant's playlist is read by the player's check and then by the
    // engine; chosen, neither reads it again.
    QTest::newRow("HLS master") << QStringLiteral("/master.m3u8") << QStringList{QStringLiteral("/master.m3u8")};
    QTest::newRow("live MPEG-TS") << QStringLiteral("/live.ts") << QStringList{QStringLiteral("/live.ts")};
}

// Selected, the channel is asked for once, opened paused and silent while the
// one playing goes on being heard. Chosen, its picture is shown at once, no
// request goes out for it again, and only it is heard.
void OpeningAheadTest::aSelectedChannelIsShownWhenChosenWithoutAskingAgain()
{
    QFETCH(QString, path);
    QFETCH(QStringList, askedOnce);
    auto player = PlayingPlayer();
    QVERIFY(player);
    player->SetMute(false);
    const QString url = kServer + path;
    m_server.TakeRequests();
    player->PrepareUrl(url);
    QVERIFY2(OpenedAhead(*player, url), qPrintable(player->openedAhead()));
    QStringList requests = m_server.TakeRequests();
    for (const QString& asked : askedOnce)
        QVERIFY2(requests.count(asked) == 1, qPrintable(requests.join(u' ')));
    QCOMPARE(player->ReadEngineFlag(true, mpv_names::kMute), std::optional<bool>(true));
    QCOMPARE(player->ReadEngineFlag(true, mpv_names::kPause), std::optional<bool>(true));
    QCOMPARE(player->ReadEngineFlag(false, mpv_names::kMute), std::optional<bool>(false));
    QCOMPARE(player->status().state, StreamState::Playing);

    QSignalSpy pictures(player->findChild<MpvVideoWidget*>()->surface(), &MpvVideoSurface::frameSwapped);
    player->SetUrl(url);
    // Playing as it is chosen, before any event is read.
    QCOMPARE(player->status().state, StreamState::Playing);
    QVERIFY(player->openedAhead().isEmpty());
    QVERIFY(!pictures.isEmpty() || pictures.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(player->ReadEngineFlag(false, mpv_names::kPause), std::optional<bool>(false), 5000);
    QCOMPARE(player->ReadEngineFlag(false, mpv_names::kMute), std::optional<bool>(false));
    // The channel before, now the standby, falls silent.
    QCOMPARE(player->ReadEngineFlag(true, mpv_names::kMute), std::optional<bool>(true));
    QTest::qWait(1000);
    QCOMPARE(player->status().state, StreamState::Playing);
    // The window draws the chosen channel, not the stopped one's black.
    QVERIFY(!AllBlack(PictureOnScreen(*player)));
    requests = m_server.TakeRequests();
    for (const QString& asked : askedOnce + QStringList{QStringLiteral("/hls/index.m3u8")})
        QVERIFY2(!requests.contains(asked), qPrintable(requests.join(u' ')));

    // Played again the usual way afterwards: the shown instance goes on serving.
    QVERIFY(Plays(*player, kPlaying));
}

void OpeningAheadTest::aLiveChannelIsShownFromItsNewestPart_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("jumps");
    QTest::newRow("live MPEG-TS") << kLive << true;
    QTest::newRow("MPEG-TS file") << kServer + QStringLiteral("/two-languages.ts") << false;
    QTest::newRow("finished HLS") << kServer + QStringLiteral("/master.m3u8") << false;
}

// A live channel kept reading while it waited: chosen, it is shown from the
// newest part it holds, not from where it was opened; a stream with an end
// starts where it was opened. The server sends the live one at the pace it
// plays, so its position runs ahead of the time it has played only when it
// jumped.
void OpeningAheadTest::aLiveChannelIsShownFromItsNewestPart()
{
    QFETCH(QString, url);
    QFETCH(bool, jumps);
    auto player = PlayingPlayer();
    QVERIFY(player);
    player->PrepareUrl(url);
    QVERIFY(OpenedAhead(*player, url));
    QTest::qWait(3000);
    QElapsedTimer sinceChosen;
    sinceChosen.start();
    player->SetUrl(url);
    const double openedAt = player->timePosition();
    const auto ahead = [&] {
        return player->timePosition() - openedAt - static_cast<double>(sinceChosen.elapsed()) / 1000.0;
    };
    if (jumps) {
        QTRY_VERIFY2_WITH_TIMEOUT(ahead() >= 1.5, qPrintable(QString::number(ahead())), 5000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(player->timePosition() > openedAt, 5000);
        QVERIFY2(ahead() < 0.5, qPrintable(QString::number(ahead())));
    }
}

void OpeningAheadTest::theStandbyLetsItsStreamGo_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the selection moves on") << QStringLiteral("select");
    QTest::newRow("nothing is selected") << QStringLiteral("unselect");
    QTest::newRow("left unchosen") << QStringLiteral("wait");
    QTest::newRow("another channel is played") << QStringLiteral("play");
    QTest::newRow("playing stops") << QStringLiteral("stop");
    QTest::newRow("memory runs short") << QStringLiteral("memory");
}

// Whatever ends the wait for the channel, the standby closes its connection:
// seen at the server, which streams it endlessly.
void OpeningAheadTest::theStandbyLetsItsStreamGo()
{
    QFETCH(QString, how);
    auto player = PlayingPlayer({.preparation = {.freshForMs = how == QStringLiteral("wait") ? 1500 : 60000}});
    QVERIFY(player);
    player->PrepareUrl(kLive);
    QVERIFY(OpenedAhead(*player, kLive));
    QVERIFY(m_server.TakeClosedConnections().isEmpty());
    if (how == QStringLiteral("select"))
        player->PrepareUrl(kServer + QStringLiteral("/two-languages.ts"));
    else if (how == QStringLiteral("unselect"))
        player->PrepareUrl(QString());
    else if (how == QStringLiteral("play"))
        player->SetUrl(kServer + QStringLiteral("/two-languages.ts"));
    else if (how == QStringLiteral("stop"))
        player->Stop();
    else if (how == QStringLiteral("memory"))
        m_memoryShort = true;
    QStringList closed;
    QTRY_VERIFY_WITH_TIMEOUT((closed += m_server.TakeClosedConnections()).contains(QStringLiteral("/live.ts")), 8000);
    QVERIFY(player->openedAhead() != kLive);
}

void OpeningAheadTest::aChannelThatFailedAheadShowsItsReasonAtOnce_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("404") << kServer + QStringLiteral("/status/404");
    QTest::newRow("certificate for another name")
        << QStringLiteral("https://127.0.0.1:%1/stream.ts").arg(test::StreamServer::kOtherNameTlsPort);
    QTest::newRow("HLS playlist too large") << kServer + QStringLiteral("/hostile/endless-media.m3u8");
}

// The reason is the one a play of the channel gives, shown as it is chosen.
void OpeningAheadTest::aChannelThatFailedAheadShowsItsReasonAtOnce()
{
    QFETCH(QString, url);
    auto player = PlayingPlayer();
    QVERIFY(player);
    player->PrepareUrl(url);
    QTRY_VERIFY_WITH_TIMEOUT(player->openedAhead() == url && player->openedAheadStatus()->state == StreamState::Failed,
                             10000);
    m_server.TakeRequests();
    player->SetUrl(url);
    QCOMPARE(player->status().state, StreamState::Failed);
    const QString shownAtOnce = StatusText(player->status());
    QVERIFY(m_server.TakeRequests().isEmpty());

    QVERIFY(Plays(*player, kPlaying));
    QVERIFY(!Plays(*player, url));
    QCOMPARE(shownAtOnce, StatusText(player->status()));
}

// An idle program opens nothing ahead, nor one on a machine short of memory;
// the playlists of an HLS channel are still checked ahead.
void OpeningAheadTest::nothingIsOpenedAheadWhenNothingPlaysOrMemoryIsShort()
{
    auto player = PlayingPlayer();
    QVERIFY(player);
    m_memoryShort = true;
    player->PrepareUrl(kServer + QStringLiteral("/two-languages.ts"));
    QTest::qWait(1000);
    QVERIFY(player->openedAhead().isEmpty());
    player->PrepareUrl(kServer + QStringLiteral("/master.m3u8"));
    QTRY_VERIFY_WITH_TIMEOUT(player->IsPrepared(kServer + QStringLiteral("/master.m3u8")), 5000);
    QVERIFY(player->openedAhead().isEmpty());

    m_memoryShort = false;
    player->Stop();
    m_server.TakeRequests();
    player->PrepareUrl(kServer + QStringLiteral("/two-languages.ts"));
    QTest::qWait(1000);
    QVERIFY(player->openedAhead().isEmpty());
    QVERIFY(m_server.TakeRequests().isEmpty());
}

void OpeningAheadTest::shortOfMemoryReadsWhatTheKernelSays_data()
{
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<bool>("isShort");
    QTest::newRow("plenty") << QByteArray("MemTotal: 8000000 kB\nMemFree: 100 kB\nMemAvailable: 4000000 kB\n") << false;
    QTest::newRow("just enough") << QByteArray("MemAvailable: 524288 kB\n") << false;
    QTest::newRow("just short") << QByteArray("MemAvailable: 524287 kB\n") << true;
    QTest::newRow("not said") << QByteArray("MemTotal: 8000000 kB\nMemFree: 4000000 kB\n") << true;
    QTest::newRow("not a number") << QByteArray("MemAvailable: lots kB\n") << true;
    QTest::newRow("another unit") << QByteArray("MemAvailable: 4000000 MB\n") << true;
    QTest::newRow("empty") << QByteArray() << true;
}

void OpeningAheadTest::shortOfMemoryReadsWhatTheKernelSays()
{
    QFETCH(QByteArray, meminfo);
    QFETCH(bool, isShort);
    QCOMPARE(ShortOfMemory(meminfo), isShort);
}

}  // namespace vantelo

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // libmpv requires it
    vantelo::OpeningAheadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "opening_ahead_test.moc"
