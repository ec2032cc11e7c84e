// SPDX-License-Identifier: GPL-3.0-or-later
// The real player, headless, against HLS playlists made to hurt it: endless,
// compressed to explode, with more variants than any channel has, cut by the
// player's own size limit, hidden behind a small master, or shown only to
// the engine. Each must fail with a reason, within bounds of memory, requests
// and CPU, and leave the player able to play the next channel.

#include <sys/resource.h>

#include <QFile>
#include <QTest>

#include "core/catalogue/channel_address.h"
#include "player/mpv_player.h"
#include "player/opening_memory_watch.h"
#include "support/process_memory.h"
#include "support/stream_server.h"

namespace vantelo {

const AddressTable& TestAddressTable();

namespace {

// Over the size the program has while playing an ordinary channel.
constexpr qint64 kMaxGrowthKiB = 100 * 1024;
constexpr int kMaxRequests = 200;
// Of one core, while nothing plays: a refused playlist is no longer read.
constexpr double kMaxIdleCpuShare = 0.25;

// The CPU time of every thread of the process so far, in seconds.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The share of one core the process took over the next second.
double CpuShareOverOneSecond()
{
    const double before = CpuSeconds();
    QTest::qWait(1000);
    return CpuSeconds() - before;
}

QString Local(const QString& path)
{
    return QStringLiteral("http://127.0.0.1:18080") + path;
}

struct HostileRun {
    QString status;
    qint64 grownKiB = 0;  // the peak over the size while playing an ordinary channel
    qsizetype requests = 0;
    double cpuShareAfter = 0;  // over the second after the refusal
};

}  // namespace

class HostilePlaylistTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hostilePlaylistExhaustsMemory_data();
    void hostilePlaylistExhaustsMemory();
    void gigabytesThroughTheEnginesOwnReads_data();
    void gigabytesThroughTheEnginesOwnReads();
    void refusedPlaylistKeepsDownloading_data();
    void refusedPlaylistKeepsDownloading();
    void whatTheEngineReadsByItselfIsWatched();

private:
    // Plays an ordinary channel, then the one at path (selected for a while
    // first when selectedFirst, until the server saw waitForRequest), until
    // it fails; then checks that the next channel still plays.
    void PlayHostile(const QString& path, const QString& waitForRequest, HostileRun& run);
    void CheckBounds(const QString& path, const QString& waitForRequest);

    test::StreamServer m_server;
};

void HostilePlaylistTest::initTestCase()
{
    QVERIFY2(m_server.Start(QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral(VANTELO_TEST_CERTIFICATES)), "the local stream server did not start");
}

void HostilePlaylistTest::PlayHostile(const QString& path, const QString& waitForRequest, HostileRun& run)
{
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    // The player at its playing size, then the hostile channel.
    player->SetUrl(DecodeChannelAddress(MakeChannelCode(1, 0), TestAddressTable()));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
    const qint64 playingKiB = test::StatusKiB("VmRSS:");
    test::ResetPeakMemory();
    m_server.TakeRequests();

    QStringList requests;
    if (!waitForRequest.isEmpty()) {
        // Selected, and left selected until the preparation read what it
        // reads, or, had it not checked everything, until it was ready.
        player->PrepareUrl(Local(path));
        QTRY_VERIFY_WITH_TIMEOUT(
            (requests += m_server.TakeRequests()).contains(waitForRequest) || player->IsPrepared(Local(path)), 10000);
    }
    player->SetUrl(Local(path));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Failed, 15000);
    run.status = StatusText(player->status());
    run.cpuShareAfter = CpuShareOverOneSecond();
    run.grownKiB = test::StatusKiB("VmHWM:") - playingKiB;
    run.requests = (requests += m_server.TakeRequests()).size();
    qInfo("%s: grew by %lld KiB, %lld requests, %.2f of a core after", qPrintable(path), run.grownKiB,
          static_cast<long long>(run.requests), run.cpuShareAfter);

    // The next channel plays. An engine that read hundreds of megabytes before
    // it was stopped may still be letting go of them (seconds, in the
    // sanitizers' build), so that the first try runs out of time: a viewer
    // would choose the channel again.
    const QString next = DecodeChannelAddress(MakeChannelCode(1, 1), TestAddressTable());
    for (int attempt = 0; attempt < 3 && player->status().state != StreamState::Playing; ++attempt) {
        player->SetUrl(next);
        const bool settled = QTest::qWaitFor([&] { return player->status().state == StreamState::Playing ||
                                                          player->status().state == StreamState::Failed; }, 12000);
        if (!settled)
            qInfo("the next channel neither played nor failed within 12 s");
    }
    QCOMPARE(player->status().state, StreamState::Playing);
}

void HostilePlaylistTest::CheckBounds(const QString& path, const QString& waitForRequest)
{
    HostileRun run;
    PlayHostile(path, waitForRequest, run);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.status, QStringLiteral("Failed: the stream's playlist is too large"));
    QVERIFY2(run.grownKiB < kMaxGrowthKiB, qPrintable(QString::number(run.grownKiB)));
    QVERIFY2(run.requests < kMaxRequests, qPrintable(QString::number(run.requests)));
}

void HostilePlaylistTest::hostilePlaylistExhaustsMemory_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("endless master") << "/hostile/endless.m3u8";
    QTest::newRow("gzip bomb") << "/hostile/gzip-bomb.m3u8";
    QTest::newRow("100,000 variants") << "/hostile/many-variants.m3u8";
    // Once taken as a variant address "hls/ind", and shown as a false HTTP 404.
    QTest::newRow("cut at the size limit") << "/hostile/cut-at-limit.m3u8";
}

void HostilePlaylistTest::hostilePlaylistExhaustsMemory()
{
    QFETCH(QString, path);
    CheckBounds(path, {});
}

void HostilePlaylistTest::gigabytesThroughTheEnginesOwnReads_data()
{
    // The request the preparation of a selected channel makes last; empty
    // when the channel is played without being selected first.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("waitForRequest");
    QTest::newRow("endless variant") << "/hostile/master-of-endless-variant.m3u8" << QString();
    QTest::newRow("endless variant, selected first")
        << "/hostile/master-of-endless-variant.m3u8" << "/hostile/endless-media.m3u8";
    QTest::newRow("gzip bomb as the variant") << "/hostile/master-of-gzip-bomb.m3u8" << QString();
    QTest::newRow("gzip bomb as the variant, selected first")
        << "/hostile/master-of-gzip-bomb.m3u8" << "/hostile/gzip-bomb.m3u8";
    // Once the player asked as Qt does, and the engine as itself.
    QTest::newRow("endless master for the engine alone") << "/hostile/by-agent.m3u8" << QString();
}

void HostilePlaylistTest::gigabytesThroughTheEnginesOwnReads()
{
    QFETCH(QString, path);
    QFETCH(QString, waitForRequest);
    CheckBounds(path, waitForRequest);
}

void HostilePlaylistTest::refusedPlaylistKeepsDownloading_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("waitForRequest");
    QTest::newRow("endless master") << "/hostile/endless.m3u8" << QString();
    QTest::newRow("gzip bomb") << "/hostile/gzip-bomb.m3u8" << QString();
    QTest::newRow("endless variant, selected first")
        << "/hostile/master-of-endless-variant.m3u8" << "/hostile/endless-media.m3u8";
}

void HostilePlaylistTest::refusedPlaylistKeepsDownloading()
{
    QFETCH(QString, path);
    QFETCH(QString, waitForRequest);
    HostileRun run;
    PlayHostile(path, waitForRequest, run);
    QVERIFY2(run.cpuShareAfter < kMaxIdleCpuShare, qPrintable(QString::number(run.cpuShareAfter)));
}

// An address that does not look like a playlist goes to the engine as it is;
// the endless master behind it is stopped by the growth it causes, named as
// what it is rather than as a picture that never came.
void HostilePlaylistTest::whatTheEngineReadsByItselfIsWatched()
{
    HostileRun run;
    PlayHostile(QStringLiteral("/hostile/endless-live"), {}, run);
    QCOMPARE(run.status, QStringLiteral("Failed: the stream's playlist is too large"));
    // The watch looks ten times a second, and the engine of a slow build (the
    // sanitizers') reads on a while after it is told to stop: 1.7 times the
    // watch's bound there. Three times, against the 1.9 GB unwatched.
    const qint64 boundKiB = 3 * OpeningMemoryWatch::kMaxGrowthBytes / 1024;
    QVERIFY2(run.grownKiB < boundKiB, qPrintable(QString::number(run.grownKiB)));
}

}  // namespace vantelo

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    vantelo::HostilePlaylistTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hostile_playlist_test.moc"
