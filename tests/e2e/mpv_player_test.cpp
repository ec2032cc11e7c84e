// SPDX-License-Identifier: GPL-3.0-or-later
// The real player, headless, against streams served on 127.0.0.1: decoding,
// the address table built by our own builder, the player and a live HTTP or
// HTTPS connection meet here.

#include <optional>

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/catalogue/channel_address.h"
#include "core/platform/trust_store.h"
#include "player/mpv_player.h"
#include "player/stream_trust.h"
#include "support/plays.h"
#include "support/scoped_environment.h"
#include "support/stream_server.h"
#include "core/probe/probe.h"

namespace vantelo {

using test::Plays;

const AddressTable& TestAddressTable();

namespace {

// The test authority, which nothing on the machine trusts, and a server whose
// certificate it signed for another name.
const QString kTestAuthority = QStringLiteral(VANTELO_TEST_CERTIFICATES "/ca.pem");
const QString kTestAuthorityFolder = QStringLiteral(VANTELO_TEST_CERTIFICATES "/ca-dir");
const QString kOtherNameServer = QStringLiteral("https://127.0.0.1:%1").arg(test::StreamServer::kOtherNameTlsPort);
const QString kNotValid = QStringLiteral("the server's certificate is not valid: ");

}  // namespace

class MpvPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playsADecodedAddress_data();
    void playsADecodedAddress();
    void reportsAStreamThatNeverShowsAPicture();
    void playsTheBestVariantOfAMasterPlaylist();
    void failingStreamsAreNamedAndTheNextChannelPlays_data();
    void failingStreamsAreNamedAndTheNextChannelPlays();
    void keepsVolumeAndMuteForTheSave();
    void failsAtOnceWhenAServerCannotProveWhoItIs();
    void playlistFetchEngineAndProbeTrustTheSameServers_data();
    void playlistFetchEngineAndProbeTrustTheSameServers();
    void theEngineTellsWhatTheStreamIs();
    void aSoundTrackChosenIsTheOneTheEnginePlays();

private:
    static QString AddressOf(int table, int index)
    {
        return DecodeChannelAddress(MakeChannelCode(table, index), TestAddressTable());
    }

    // The trusted certificates through SSL_CERT_FILE and SSL_CERT_DIR, each
    // left unset when empty, while the object lives.
    struct TrustedThrough {
        TrustedThrough(const QString& certFile, const QString& certDir)
            : file("SSL_CERT_FILE", Value(certFile)), dir("SSL_CERT_DIR", Value(certDir))
        {
        }
        static std::optional<QByteArray> Value(const QString& text)
        {
            return text.isEmpty() ? std::nullopt : std::optional<QByteArray>(text.toUtf8());
        }
        test::ScopedEnvironment file;
        test::ScopedEnvironment dir;
    };

    test::StreamServer m_server;
};

void MpvPlayerTest::initTestCase()
{
    QVERIFY2(m_server.Start(QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral(VANTELO_TEST_CERTIFICATES)),
             "the local stream server did not start");
}

void MpvPlayerTest::playsADecodedAddress_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("index");
    QTest::newRow("mpeg-ts") << 1 << 0;
    QTest::newRow("hls") << 1 << 1;
    QTest::newRow("shared record in another table") << 13 << 0;
}

void MpvPlayerTest::playsADecodedAddress()
{
    QFETCH(int, table);
    QFETCH(int, index);
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);

    player->SetUrl(AddressOf(table, index));
    QCOMPARE(player->status().state, StreamState::Connecting);
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(player->timePosition() > 1.0, 10000);
    QCOMPARE(player->videoSize(), QSize(320, 240));
}

void MpvPlayerTest::reportsAStreamThatNeverShowsAPicture()
{
    auto player = MpvPlayer::Create({.headless = true, .firstFrameDeadlineSeconds = 2});
    QVERIFY(player);
    QSignalSpy statusChanges(player.get(), &MpvPlayer::statusChanged);

    player->SetUrl(QStringLiteral("http://127.0.0.1:18080/trickle.ts"));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Failed, 6000);
    const StreamFailure expected{.reason = FailureReason::NoPictureInTime, .seconds = 2};
    QVERIFY2(player->status().failure == expected, qPrintable(FailureText(player->status().failure, {})));
    // The trickle answers, so the status said it was connecting, and never
    // that anything played.
    QVERIFY(!statusChanges.isEmpty());
    for (const QList<QVariant>& change : statusChanges) {
        const StreamState state = change.at(0).value<StreamStatus>().state;
        QVERIFY(state == StreamState::Connecting || state == StreamState::Buffering || state == StreamState::Failed);
    }
}

// The player chooses the variant itself. The first time the engine reads the
// master too (and weighs every variant) while the player's choice is made; the
// second time the player goes straight to the chosen variant's playlist, never
// to the master or the missing lower variant, as the engine alone would.
void MpvPlayerTest::playsTheBestVariantOfAMasterPlaylist()
{
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    for (int round = 0; round < 2; ++round) {
        m_server.TakeRequests();
        player->SetUrl(QStringLiteral("http://127.0.0.1:18080/master.m3u8"));
        QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
        QCOMPARE(player->videoSize(), QSize(320, 240));
        player->Stop();
        const QStringList requests = m_server.TakeRequests();
        QVERIFY2(requests.contains(QStringLiteral("/hls/index.m3u8")), qPrintable(requests.join(u' ')));
        if (round == 1) {
            QVERIFY2(!requests.contains(QStringLiteral("/master.m3u8")), qPrintable(requests.join(u' ')));
            QVERIFY2(!requests.contains(QStringLiteral("/missing/low.m3u8")), qPrintable(requests.join(u' ')));
        }
    }
}

// One stream for each way a stream fails that a local server can show.
void MpvPlayerTest::failingStreamsAreNamedAndTheNextChannelPlays_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<StreamState>("state");
    QTest::addColumn<FailureReason>("reason");
    QTest::addColumn<QString>("detail");
    const QString server = QStringLiteral("http://127.0.0.1:18080");
    const StreamState failed = StreamState::Failed;
    QTest::newRow("404 from the table") << AddressOf(4, 0) << failed << FailureReason::HttpError << "404";
    QTest::newRow("closed port from the table") << AddressOf(4, 1) << failed << FailureReason::ConnectionRefused << "";
    // The server ended the stream: no failure, the channel ended.
    QTest::newRow("closed mid-stream") << server + "/cut.ts" << StreamState::Ended << FailureReason{} << "";
    QTest::newRow("stall before the first byte") << server + "/stall" << failed << FailureReason::ServerSilent << "";
    QTest::newRow("stall mid-stream") << server + "/stall-later.ts" << failed << FailureReason::Stalled << "";
    QTest::newRow("garbage") << server + "/garbage.ts" << failed << FailureReason::UnsupportedFormat << "";
    QTest::newRow("live playlist of missing segments")
        << server + "/missing-hls/index.m3u8" << failed << FailureReason::HttpError << "404";
}

// Whatever goes wrong, the status line names the cause (the expected reason,
// never the player's own time-out in its place) before the player's deadlines
// have run out, and the next channel plays. A stream that never plays is named
// by the first-picture deadline at the latest, one that played by the stall
// deadline once its data stopped; the streams here that play stop within the
// first deadline's time, so both deadlines together bound every row, with a
// second more for the event loop of a busy machine. The stall deadline is a
// second here, so that a stall is named before the engine's own network
// time-out (7 s) ends the stream. When the reason came and the longest gap of
// the event loop meanwhile are printed for the README, not asserted.
void MpvPlayerTest::failingStreamsAreNamedAndTheNextChannelPlays()
{
    QFETCH(QString, url);
    QFETCH(StreamState, state);
    QFETCH(FailureReason, reason);
    QFETCH(QString, detail);
    const MpvPlayerOptions options{.headless = true, .stallDeadlineSeconds = 1};
    const int namedWithinMs = (options.firstFrameDeadlineSeconds + options.stallDeadlineSeconds + 1) * 1000;
    auto player = MpvPlayer::Create(options);
    QVERIFY(player);

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, this, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    sinceTick.start();
    tick.start();

    QElapsedTimer sinceStart;
    sinceStart.start();
    player->SetUrl(url);
    const auto settled = [&] {
        const StreamState now = player->status().state;
        return now == StreamState::Failed || now == StreamState::Ended;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(settled(), qPrintable(StatusText(player->status())), namedWithinMs);
    const qint64 reported = sinceStart.elapsed();
    tick.stop();
    QCOMPARE(player->status().state, state);
    if (state == StreamState::Failed) {
        const StreamFailure& failure = player->status().failure;
        QVERIFY2(failure.reason == reason, qPrintable(FailureText(failure, {})));
        QVERIFY2(detail.isEmpty() || failure.detail.startsWith(detail), qPrintable(failure.detail));
    }
    qInfo("%s: \"%s\" after %lld ms; longest event-loop gap %lld ms", qPrintable(url),
          qPrintable(StatusText(player->status())), reported, longestGap);

    player->SetUrl(AddressOf(1, 0));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
}

void MpvPlayerTest::keepsVolumeAndMuteForTheSave()
{
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    QCOMPARE(player->GetVolume(), 100);
    QCOMPARE(player->GetMute(), false);
    player->SetVolume(37);
    player->SetMute(true);
    // The engine reports its values back, the first time with what it had
    // before these calls; a stale report taking the place of the value set
    // would have the wrong volume saved. Once a channel plays, every report
    // has arrived.
    player->SetUrl(AddressOf(1, 0));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
    QCOMPARE(player->GetVolume(), 37);
    QCOMPARE(player->GetMute(), true);
}

// The engine took any certificate: a server on the way could show a picture of
// its own under the channel's name. Such a channel now fails at once, and says
// why in the engine's own words, never as a time-out. Here the playlist's own
// server proves who it is and its segments' does not: every request of a
// stream is verified, not only the first.
void MpvPlayerTest::failsAtOnceWhenAServerCannotProveWhoItIs()
{
    const TrustedThrough trust(kTestAuthority, QString());
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);

    QElapsedTimer sinceStart;
    sinceStart.start();
    const QString url = QStringLiteral("https://127.0.0.1:%1/segments-on/%2/index.m3u8")
                            .arg(test::StreamServer::kTlsPort)
                            .arg(test::StreamServer::kOtherNameTlsPort);
    QVERIFY2(!Plays(*player, url), "the picture of a server that did not prove who it is was shown");
    QCOMPARE(FailureText(player->status().failure, {}),
             kNotValid + QStringLiteral("the certificate's owner does not match hostname 127.0.0.1"));
    qInfo("\"%s\" after %lld ms", qPrintable(StatusText(player->status())), sinceStart.elapsed());
}

// One trust store decides for all three. The playlist fetch and the probe knew
// nothing of SSL_CERT_FILE and SSL_CERT_DIR, so a server trusted that way was
// refused by them while the engine, verifying nothing, played anything.
void MpvPlayerTest::playlistFetchEngineAndProbeTrustTheSameServers_data()
{
    QTest::addColumn<QString>("certFile");
    QTest::addColumn<QString>("certDir");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("fetch_and_probe_ignore_SSL_CERT_FILE") << kTestAuthority << QString() << AddressOf(1, 3) << true;
    QTest::newRow("fetch_and_probe_ignore_SSL_CERT_DIR")
        << QString() << QString::fromLatin1(kSystemCaDirectory) + QLatin1Char(':') + kTestAuthorityFolder
        << AddressOf(1, 3) << true;
    // With SSL_CERT_FILE unusable and the authority in SSL_CERT_DIR, the player
    // played the channel but the check marked it "no connection"; a pipe there
    // froze the check's thread, and the close with it.
    const QString withTheAuthority = QString::fromLatin1(kSystemCaDirectory) + QLatin1Char(':') + kTestAuthorityFolder;
    static const QTemporaryDir unusable;
    const QString pipe = unusable.filePath(QStringLiteral("pipe.pem"));
    mkfifo(QFile::encodeName(pipe).constData(), 0600);
    QTest::newRow("check_refused_a_missing_SSL_CERT_FILE")
        << unusable.filePath(QStringLiteral("missing.pem")) << withTheAuthority << AddressOf(1, 3) << true;
    QTest::newRow("check_refused_a_garbage_SSL_CERT_FILE")
        << QStringLiteral(VANTELO_TEST_CATALOGUE) << withTheAuthority << AddressOf(1, 3) << true;
    QTest::newRow("check_froze_on_a_pipe_as_SSL_CERT_FILE") << pipe << withTheAuthority << AddressOf(1, 3) << true;
    QTest::newRow("authority trusted by no one") << QString() << QString() << AddressOf(1, 3) << false;
    QTest::newRow("certificate for another name")
        << kTestAuthority << QString() << kOtherNameServer + QStringLiteral("/stream.ts") << false;
}

void MpvPlayerTest::playlistFetchEngineAndProbeTrustTheSameServers()
{
    QFETCH(QString, certFile);
    QFETCH(QString, certDir);
    QFETCH(QString, url);
    QFETCH(bool, trusted);
    const TrustedThrough trust(certFile, certDir);

    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    QCOMPARE(Plays(*player, url), trusted);

    // The player's own requests, as it makes them.
    StreamTrust playerTrust(CurrentTrustStore());
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setSslConfiguration(playerTrust.SslConfiguration());
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    reply->setReadBufferSize(4096);  // the answer is an endless stream: its first bytes are enough
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished() || reply->bytesAvailable() > 0, 10000);
    QVERIFY2((reply->error() == QNetworkReply::NoError) == trusted, qPrintable(reply->errorString()));

    const std::vector<ProbeTarget> targets{{MakeChannelCode(1, 3), url.toStdString()}};
    const std::vector<ProbeResult> results = Probe({.concurrency = 1}).Run(targets);
    QVERIFY2((results.front().verdict == Verdict::Ok) == trusted, results.front().detail.c_str());
}

void MpvPlayerTest::theEngineTellsWhatTheStreamIs()
{
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    QCOMPARE(player->streamDetails().pictureSize, QSize());
    player->SetUrl(QStringLiteral("http://127.0.0.1:18080/master.m3u8"));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(player->streamDetails().variants != 0, 10000);
    const StreamDetails details = player->streamDetails();
    QCOMPARE(details.pictureSize, QSize(320, 240));
    QCOMPARE(details.framesPerSecond, 25.0);
    QCOMPARE(details.videoCodec, QStringLiteral("h264"));
    QCOMPARE(details.audioCodec, QStringLiteral("aac"));
    // The better of the master's two variants, the second.
    QCOMPARE(details.variant, 2);
    QCOMPARE(details.variants, 2);
    QVERIFY(details.secondsBuffered >= 0);
    QVERIFY(details.framesDropped >= 0);

    player->Stop();
    QCOMPARE(player->streamDetails().pictureSize, QSize());
    QVERIFY(player->audioTracks().empty());
}

void MpvPlayerTest::aSoundTrackChosenIsTheOneTheEnginePlays()
{
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    player->SetUrl(QStringLiteral("http://127.0.0.1:18080/two-languages.ts"));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
    const std::vector<AudioTrack> first = player->audioTracks();
    QCOMPARE(first.size(), std::size_t{2});
    QCOMPARE(first[0].language, QStringLiteral("eng"));
    QCOMPARE(first[1].language, QStringLiteral("deu"));
    QVERIFY(first[0].selected && !first[1].selected);

    player->SelectAudioTrack(first[1].id);
    QTRY_VERIFY_WITH_TIMEOUT(player->audioTracks().at(1).selected, 10000);
    QVERIFY(!player->audioTracks().at(0).selected);
    // A track the stream lacks changes nothing.
    player->SelectAudioTrack(7);
    QTest::qWait(200);
    QVERIFY(player->audioTracks().at(1).selected);
    QCOMPARE(player->status().state, StreamState::Playing);
}

}  // namespace vantelo

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    vantelo::MpvPlayerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mpv_player_test.moc"
