// SPDX-License-Identifier: GPL-3.0-or-later
// The real player, headless, against HLS playlists made to hurt it: endless,
// compressed to explode, with more variants than any channel has, or cut by
// the player's own size limit. Each must fail with a reason, within bounds of
// memory and requests, and leave the player able to play the next channel.

#include <unistd.h>

#include <QFile>
#include <QTest>

#include "core/catalogue/channel_address.h"
#include "player/mpv_player.h"
#include "support/stream_server.h"

namespace vantelo {

const AddressTable& TestAddressTable();

namespace {

// Far more than any channel needs above the size the program has while playing.
constexpr qint64 kMaxGrowthKiB = 300 * 1024;
constexpr int kMaxRequests = 200;

// A figure of /proc/self/status, in KiB.
qint64 StatusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The CPU time the whole process has used (all threads), in milliseconds.
qint64 ProcessCpuMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // After the command's name in parentheses: utime and stime are fields 14 and 15.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

// After a refusal nothing may go on reading: a reply that kept downloading
// took a whole core for half a minute. Measured over two seconds; a fetch
// still running would use nearly all of them.
constexpr int kCpuWindowMs = 2000;
constexpr qint64 kMaxCpuMsAfterRefusal = 400;

qint64 CpuMsOverTheWindow()
{
    const qint64 before = ProcessCpuMs();
    QTest::qWait(kCpuWindowMs);
    return ProcessCpuMs() - before;
}

// Starts a new peak: the kernel's high-water mark drops to the present size.
void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

}  // namespace

class HostilePlaylistTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hostilePlaylistExhaustsMemory_data();
    void hostilePlaylistExhaustsMemory();
    void aRefusedPlaylistKeptDownloading_data();
    void aRefusedPlaylistKeptDownloading();

private:
    test::StreamServer m_server;
};

void HostilePlaylistTest::initTestCase()
{
    QVERIFY2(m_server.Start(QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral(VANTELO_TEST_CERTIFICATES)), "the local stream server did not start");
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
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    // The player at its playing size, then the hostile channel.
    player->SetUrl(DecodeChannelAddress(MakeChannelCode(1, 0), TestAddressTable()));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
    const qint64 playingKiB = StatusKiB("VmRSS:");
    ResetPeakMemory();
    m_server.TakeRequests();

    player->SetUrl(QStringLiteral("http://127.0.0.1:18080") + path);
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Failed, 10000);
    QCOMPARE(StatusText(player->status()), QStringLiteral("Failed: the stream's playlist is too large"));
    QTest::qWait(500);  // whatever the engine was still doing has had time to show
    const qint64 grownKiB = StatusKiB("VmHWM:") - playingKiB;
    const QStringList requests = m_server.TakeRequests();
    qInfo("%s: grew by %lld KiB, %lld requests", qPrintable(path), grownKiB, requests.size());
    QVERIFY2(grownKiB < kMaxGrowthKiB, qPrintable(QString::number(grownKiB)));
    QVERIFY2(requests.size() < kMaxRequests, qPrintable(QString::number(requests.size())));
    const qint64 cpuMs = CpuMsOverTheWindow();
    qInfo("%s: %lld ms of CPU in the %d ms after the refusal", qPrintable(path), cpuMs, kCpuWindowMs);
    QVERIFY2(cpuMs < kMaxCpuMsAfterRefusal, qPrintable(QString::number(cpuMs)));

    player->SetUrl(DecodeChannelAddress(MakeChannelCode(1, 1), TestAddressTable()));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
}

void HostilePlaylistTest::aRefusedPlaylistKeptDownloading_data() { hostilePlaylistExhaustsMemory_data(); }

// Merely selecting such a channel (its playlist fetched ahead) kept Qt's
// network thread reading at full speed after the refusal.
void HostilePlaylistTest::aRefusedPlaylistKeptDownloading()
{
    QFETCH(QString, path);
    auto player = MpvPlayer::Create({.headless = true});
    QVERIFY(player);
    player->PrepareUrl(QStringLiteral("http://127.0.0.1:18080") + path);
    // Time for the fetch to reach its bound (a few milliseconds here); its own
    // deadline is far longer.
    QTest::qWait(1500);
    const qint64 cpuMs = CpuMsOverTheWindow();
    qInfo("%s selected: %lld ms of CPU in %d ms", qPrintable(path), cpuMs, kCpuWindowMs);
    QVERIFY2(cpuMs < kMaxCpuMsAfterRefusal, qPrintable(QString::number(cpuMs)));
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
