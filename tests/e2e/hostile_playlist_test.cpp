// SPDX-License-Identifier: GPL-3.0-or-later
// The real player, headless, against HLS playlists made to hurt it: endless,
// compressed to explode, with more variants than any channel has, or cut by
// the player's own size limit. Each must fail with a reason, within bounds of
// memory and requests, and leave the player able to play the next channel.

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

    player->SetUrl(DecodeChannelAddress(MakeChannelCode(1, 1), TestAddressTable()));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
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
