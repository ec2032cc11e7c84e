// SPDX-License-Identifier: GPL-3.0-or-later
// A channel selected before it is played: what the real player, headless,
// asks the local server for while the channel is only selected, and when it
// is played from what was prepared.

#include <clocale>
#include <memory>

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

#include "player/mpv_player.h"
#include "support/plays.h"
#include "support/stream_server.h"

namespace vantelo {

using test::Plays;

namespace {

const QString kServer = QStringLiteral("http://127.0.0.1:%1").arg(test::StreamServer::kPort);
const QString kMaster = kServer + QStringLiteral("/master.m3u8");
const QString kVariant = kServer + QStringLiteral("/hls/index.m3u8");
const QString kExpiringMaster = kServer + QStringLiteral("/expiring/master.m3u8");

}  // namespace

class ChannelPreparationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aSelectedMasterPlaysFromItsPreparedVariant();
    void aChannelLeftBeforeItsMomentIsNeverAskedFor();
    void aPreparationLeftBehindIsNotPlayedFrom();
    void aPreparedChannelThatWentStaleIsFetchedAgain();
    void aChannelChosenWhileBeingPreparedIsNotAskedForAgain();
    void nothingIsPreparedForTheChannelPlayingOrAnEmptySelection();
    void aRememberedVariantThatWentAwayIsFetchedAgain_data();
    void aRememberedVariantThatWentAwayIsFetchedAgain();

private:
    // Asks the server directly, as a viewer elsewhere would.
    static void Get(const QString& url);

    test::StreamServer m_server;
};

void ChannelPreparationTest::initTestCase()
{
    QVERIFY2(m_server.Start(QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral(VANTELO_TEST_CERTIFICATES)),
             "the local stream server did not start");
}

void ChannelPreparationTest::init()
{
    m_server.TakeRequests();
}

void ChannelPreparationTest::Get(const QString& url)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest{QUrl(url)}));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000);
    QCOMPARE(reply->error(), QNetworkReply::NoError);
}

// Selected, the master and the chosen variant are fetched once (the variant
// is checked before the engine reads it); played, the engine goes straight to
// the chosen variant and the master is not asked for again.
void ChannelPreparationTest::aSelectedMasterPlaysFromItsPreparedVariant()
{
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    player->PrepareUrl(kMaster);
    QTRY_VERIFY_WITH_TIMEOUT(player->IsPrepared(kMaster), 5000);
    QCOMPARE(m_server.TakeRequests(), (QStringList{QStringLiteral("/master.m3u8"), QStringLiteral("/hls/index.m3u8")}));

    QVERIFY(Plays(*player, kMaster));
    QCOMPARE(player->videoSize(), QSize(320, 240));
    const QStringList requests = m_server.TakeRequests();
    QVERIFY2(requests.value(0) == QStringLiteral("/hls/index.m3u8"), qPrintable(requests.join(u' ')));
    QVERIFY2(!requests.contains(QStringLiteral("/master.m3u8")), qPrintable(requests.join(u' ')));
    QVERIFY2(!requests.contains(QStringLiteral("/missing/low.m3u8")), qPrintable(requests.join(u' ')));
}

// Arrowing past a channel asks its server nothing: only the channel the
// selection stays on is fetched.
void ChannelPreparationTest::aChannelLeftBeforeItsMomentIsNeverAskedFor()
{
    auto player = MpvPlayer::Create({.headless = true, .preparation = {.afterSelectedMs = 300}});
    QVERIFY(player);
    player->PrepareUrl(kMaster);
    player->PrepareUrl(kVariant);
    QTRY_VERIFY_WITH_TIMEOUT(player->IsPrepared(kVariant), 5000);
    QTest::qWait(400);  // the first selection's moment has passed too
    QCOMPARE(m_server.TakeRequests(), QStringList{QStringLiteral("/hls/index.m3u8")});
    QVERIFY(!player->IsPrepared(kMaster));

    // A selection that rests a while, but less than its moment, asks nothing either.
    auto patient = MpvPlayer::Create({.headless = true, .preparation = {.afterSelectedMs = 60000}});
    QVERIFY(patient);
    patient->PrepareUrl(kMaster);
    QTest::qWait(300);
    patient->PrepareUrl(kVariant);
    QCOMPARE(m_server.TakeRequests(), QStringList{});
}

// Once the selection has moved on, what was prepared for the channel before
// is gone: the channel moved to never plays the variant of the one left, and
// the one left fetches its master again when it is played.
void ChannelPreparationTest::aPreparationLeftBehindIsNotPlayedFrom()
{
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    player->PrepareUrl(kExpiringMaster);
    QTRY_VERIFY_WITH_TIMEOUT(player->IsPrepared(kExpiringMaster), 5000);
    player->PrepareUrl(kMaster);
    QVERIFY(!player->IsPrepared(kExpiringMaster));
    QVERIFY(!player->IsPrepared(kMaster));  // not fetched yet, and nothing else stands in for it
    m_server.TakeRequests();

    QVERIFY(Plays(*player, kMaster));
    QStringList requests = m_server.TakeRequests();
    QVERIFY2(requests.contains(QStringLiteral("/master.m3u8")), qPrintable(requests.join(u' ')));
    QVERIFY2(requests.filter(QRegularExpression(QStringLiteral("^/expiring/"))).isEmpty(),
             qPrintable(requests.join(u' ')));

    QVERIFY(Plays(*player, kExpiringMaster));
    requests = m_server.TakeRequests();
    QVERIFY2(requests.contains(QStringLiteral("/expiring/master.m3u8")), qPrintable(requests.join(u' ')));
}

void ChannelPreparationTest::aPreparedChannelThatWentStaleIsFetchedAgain()
{
    auto player = MpvPlayer::Create({.headless = true, .preparation = {.afterSelectedMs = 0, .freshForMs = 1}});
    QVERIFY(player);
    player->PrepareUrl(kMaster);
    QTRY_VERIFY_WITH_TIMEOUT(player->IsPrepared(kMaster), 5000);
    QTest::qWait(50);
    m_server.TakeRequests();

    QVERIFY(Plays(*player, kMaster));
    QVERIFY(m_server.TakeRequests().contains(QStringLiteral("/master.m3u8")));
}

// A channel chosen while its preparation still reads its playlists goes on
// with that reading rather than asking the server again from the start.
void ChannelPreparationTest::aChannelChosenWhileBeingPreparedIsNotAskedForAgain()
{
    const QString slowMaster = kServer + QStringLiteral("/slow/master.m3u8");
    auto player = MpvPlayer::Create({.headless = true, .preparation = {.afterSelectedMs = 0}});
    QVERIFY(player);
    player->PrepareUrl(slowMaster);
    QStringList requests;
    // Asked for, and answered only a second later.
    QTRY_VERIFY_WITH_TIMEOUT((requests += m_server.TakeRequests()).contains(QStringLiteral("/slow/master.m3u8")), 5000);
    QVERIFY(!player->IsPrepared(slowMaster));

    QVERIFY(Plays(*player, slowMaster));
    requests += m_server.TakeRequests();
    QVERIFY2(requests.count(QStringLiteral("/slow/master.m3u8")) == 1, qPrintable(requests.join(u' ')));
    QVERIFY2(requests.contains(QStringLiteral("/slow/hls/index.m3u8")), qPrintable(requests.join(u' ')));
}

// The channel playing, or one whose variant is known from playing it, needs
// nothing; nor does a list with no channel selected.
void ChannelPreparationTest::nothingIsPreparedForTheChannelPlayingOrAnEmptySelection()
{
    auto player = MpvPlayer::Create({.headless = true, .preparation = {.afterSelectedMs = 0}});
    QVERIFY(player);
    player->PrepareUrl(QString());
    QVERIFY(Plays(*player, kMaster));
    m_server.TakeRequests();
    player->PrepareUrl(kMaster);
    player->Stop();
    player->PrepareUrl(kMaster);
    QTest::qWait(300);
    QVERIFY(!player->IsPrepared(kMaster));
    // The engine may still have asked for a segment of the channel it played
    // before the stop reached it; a preparation would have asked for the master.
    QVERIFY(!m_server.TakeRequests().contains(QStringLiteral("/master.m3u8")));
}

void ChannelPreparationTest::aRememberedVariantThatWentAwayIsFetchedAgain_data()
{
    QTest::addColumn<bool>("prepared");
    QTest::newRow("prepared while selected") << true;
    QTest::newRow("remembered from playing it") << false;
}

// Live servers hand out variant addresses that expire. A variant learnt
// earlier that now answers 404 must not cost the channel: the player asks the
// channel's own address again and plays the variant listed now.
void ChannelPreparationTest::aRememberedVariantThatWentAwayIsFetchedAgain()
{
    QFETCH(bool, prepared);
    auto player = MpvPlayer::Create({.headless = true, .preparation = {.afterSelectedMs = 0}});
    QVERIFY(player);
    if (prepared) {
        player->PrepareUrl(kExpiringMaster);
        QTRY_VERIFY_WITH_TIMEOUT(player->IsPrepared(kExpiringMaster), 5000);
    } else {
        QVERIFY(Plays(*player, kExpiringMaster));
        player->Stop();
    }
    Get(kServer + QStringLiteral("/expiring/next"));
    m_server.TakeRequests();

    QVERIFY2(Plays(*player, kExpiringMaster), qPrintable(StatusText(player->status())));
    // The variant learnt before was tried first, then the one listed now.
    const QStringList requests = m_server.TakeRequests();
    const QRegularExpression variant(QStringLiteral("^/expiring/[0-9]+/index\\.m3u8$"));
    const QStringList variants = requests.filter(variant);
    QVERIFY2(requests.value(0).contains(variant), qPrintable(requests.join(u' ')));
    QVERIFY2(variants.last() != variants.first(), qPrintable(requests.join(u' ')));
}

}  // namespace vantelo

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    vantelo::ChannelPreparationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "channel_preparation_test.moc"
