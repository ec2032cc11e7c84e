// SPDX-License-Identifier: GPL-3.0-or-later
// The media-player interface on the session bus that dbus-run-session gives
// this test, called from a connection of its own as a desktop's media widget
// or file manager would: OpenUri hands an http, https or file address to the
// program and refuses any other with NotSupported, and the interface says
// what it opens.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QTest>

#include "player/media_player_bus.h"

namespace vantelo {
namespace {

// Long enough for a loaded machine; met at once on an idle one.
constexpr int kBusWaitMs = 20000;

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

}  // namespace

class MediaPlayerBusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void openUri_data();
    void openUri();
    void whatCanBeOpened();

private:
    // The reply to a call from the client connection, once it has come; an
    // invalid message when none came in time.
    QDBusMessage Call(const QString& interface, const QString& method, const QVariantList& arguments);

    std::unique_ptr<MediaPlayerBus> m_bus;
    QStringList m_opened;
};

void MediaPlayerBusTest::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus: run under dbus-run-session");
    MediaPlayerActions actions;
    actions.openUri = [this](const QString& uri) { m_opened.append(uri); };
    m_bus = MediaPlayerBus::Publish(std::move(actions));
    QVERIFY(m_bus != nullptr);
}

void MediaPlayerBusTest::cleanupTestCase()
{
    m_bus.reset();
}

void MediaPlayerBusTest::init()
{
    m_opened.clear();
}

QDBusMessage MediaPlayerBusTest::Call(const QString& interface, const QString& method, const QVariantList& arguments)
{
    // Another connection than the program's, so that the call goes through
    // the bus; an asynchronous call, since the program answers from this
    // thread's event loop.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    QDBusMessage call = QDBusMessage::createMethodCall(m_bus->serviceName(), kObjectPath, interface, method);
    call.setArguments(arguments);
    QDBusPendingCall pending = client.asyncCall(call, kBusWaitMs);
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, kBusWaitMs))
        return {};
    return pending.reply();
}

void MediaPlayerBusTest::openUri_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << QStringLiteral("http://127.0.0.1:8080/live/tv.m3u8") << true;
    QTest::newRow("https") << QStringLiteral("https://127.0.0.1/tv.m3u") << true;
    QTest::newRow("file") << QStringLiteral("file:///srv/my%20tv.m3u") << true;
    QTest::newRow("longest") << QStringLiteral("http://127.0.0.1/") + QString(kMaxOpenUriLength - 17, QLatin1Char('a'))
                             << true;
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/tv.m3u") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("no scheme") << QStringLiteral("/srv/tv.m3u") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("over-long") << QStringLiteral("http://127.0.0.1/") + QString(kMaxOpenUriLength, QLatin1Char('a'))
                               << false;
}

// A refused address reaches nothing: the next address opened is the only one.
void MediaPlayerBusTest::openUri()
{
    QFETCH(QString, uri);
    QFETCH(bool, opened);
    const QDBusMessage reply = Call(QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("OpenUri"), {uri});
    if (opened) {
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(m_opened, QStringList{uri}, kBusWaitMs);
        return;
    }
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), QDBusError::errorString(QDBusError::NotSupported));
    const QString after = QStringLiteral("http://127.0.0.1/after");
    QCOMPARE(Call(QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("OpenUri"), {after}).type(),
             QDBusMessage::ReplyMessage);
    QTRY_VERIFY_WITH_TIMEOUT(!m_opened.isEmpty(), kBusWaitMs);
    QCOMPARE(m_opened, QStringList{after});
}

void MediaPlayerBusTest::whatCanBeOpened()
{
    const auto property = [this](const QString& name) {
        const QDBusMessage reply = Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        {QStringLiteral("org.mpris.MediaPlayer2"), name});
        return reply.arguments().value(0).value<QDBusVariant>().variant().toStringList();
    };
    QCOMPARE(property(QStringLiteral("SupportedUriSchemes")),
             (QStringList{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")}));
    QCOMPARE(property(QStringLiteral("SupportedMimeTypes")),
             (QStringList{QStringLiteral("audio/x-mpegurl"), QStringLiteral("audio/mpegurl"),
                          QStringLiteral("application/vnd.apple.mpegurl"), QStringLiteral("application/x-mpegurl"),
                          QStringLiteral("video/mp2t"), QStringLiteral("video/mp4")}));
}

}  // namespace vantelo

QTEST_GUILESS_MAIN(vantelo::MediaPlayerBusTest)
#include "media_player_bus_test.moc"
