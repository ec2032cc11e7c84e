// SPDX-License-Identifier: GPL-3.0-or-later
// What the status line says on a machine without a sound device, from the
// engine's own end of the stream and its messages. Real player, headless, a
// local stream on 127.0.0.1. The other ways a stream ends or fails are played
// in mpv_player_test.

#include <QTest>

#include "player/mpv_player.h"
#include "support/stream_server.h"

namespace vantelo {

class FailureReasonsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noSoundDeviceEndedAsATimeOut();
    void aSoundOnlyStreamWithoutASoundDeviceWasInterrupted();

private:
    test::StreamServer m_server;
};

void FailureReasonsTest::initTestCase()
{
    QVERIFY2(m_server.Start(QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral(VANTELO_TEST_CERTIFICATES)), "the local stream server did not start");
}

// On a machine without a sound device, a stream that ended after playing its
// picture was reported as "time-out: the server did not answer".
void FailureReasonsTest::noSoundDeviceEndedAsATimeOut()
{
    auto player = MpvPlayer::Create({.headless = true, .audioDevice = QStringLiteral("alsa/vantelo-no-such-device")});
    QVERIFY(player);
    player->SetUrl(QStringLiteral("http://127.0.0.1:18080/cut.ts"));
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 10000);
    QCOMPARE(StatusText(player->status()), QStringLiteral("Playing; no sound device: playing the picture only"));
    QTRY_VERIFY_WITH_TIMEOUT(player->status().state != StreamState::Playing, 15000);
    QCOMPARE(StatusText(player->status()), QStringLiteral("The stream was interrupted"));
}

// A stream with nothing but sound was reported as "interrupted" at once on
// such a machine, which blamed the stream for the missing device.
void FailureReasonsTest::aSoundOnlyStreamWithoutASoundDeviceWasInterrupted()
{
    auto player = MpvPlayer::Create({.headless = true, .audioDevice = QStringLiteral("alsa/vantelo-no-such-device")});
    QVERIFY(player);
    player->SetUrl(QStringLiteral("http://127.0.0.1:18080/sound-only.ts"));
    QTRY_VERIFY_WITH_TIMEOUT(player->status().state == StreamState::Failed || player->status().state == StreamState::Ended,
                             10000);
    QCOMPARE(StatusText(player->status()), QStringLiteral("Failed: no sound device to play its sound on"));
}

}  // namespace vantelo

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    vantelo::FailureReasonsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "failure_reasons_test.moc"
