// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/media_player_bus.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMetaObject>
#include <QUrl>
#include <QVariantMap>

namespace vantelo {
namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.vantelo");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// What OpenUri takes: the user's own playlists and streams.
const QStringList kUriSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")};
const QStringList kMimeTypes = {QStringLiteral("audio/x-mpegurl"),
                                QStringLiteral("audio/mpegurl"),
                                QStringLiteral("application/vnd.apple.mpegurl"),
                                QStringLiteral("application/x-mpegurl"),
                                QStringLiteral("video/mp2t"),
                                QStringLiteral("video/mp4")};

// Calls from the bus are answered first and carried out from the event loop
// right after, so that an action that opens a window or ends the program
// never runs inside the bus's delivery.
void Later(QObject* context, const std::function<void()>& action)
{
    if (action)
        QMetaObject::invokeMethod(context, action, Qt::QueuedConnection);
}

QVariantMap MetadataOf(const MediaPlayerState& state)
{
    QVariantMap metadata;
    if (!state.hasChannel) {
        metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack)));
        return metadata;
    }
    // A track id names the channel, so that a widget sees a change of channel
    // even between two channels of the same name.
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/vantelo/channel/%1").arg(state.channelCode))));
    metadata.insert(QStringLiteral("xesam:title"), state.title);
    if (!state.artUrl.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), state.artUrl);
    metadata.insert(QStringLiteral("vantelo:description"), state.description);
    return metadata;
}

}  // namespace

bool IsOpenableUri(const QString& uri)
{
    if (uri.isEmpty() || uri.size() > kMaxOpenUriLength)
        return false;
    const QUrl url(uri);
    return url.isValid() && kUriSchemes.contains(url.scheme());
}

std::optional<int> VolumePercentOf(double volume)
{
    if (std::isnan(volume))
        return std::nullopt;
    return static_cast<int>(std::clamp(volume, 0.0, 1.0) * 100.0 + 0.5);
}

QString PlaybackStatusOf(StreamState state)
{
    switch (state) {
    case StreamState::Connecting:
    case StreamState::Buffering:
    case StreamState::Playing:
        return QStringLiteral("Playing");
    case StreamState::Paused:
        return QStringLiteral("Paused");
    case StreamState::Idle:
    case StreamState::Stopped:
    case StreamState::Ended:
    case StreamState::Failed:
        return QStringLiteral("Stopped");
    }
    return QStringLiteral("Stopped");
}

// org.mpris.MediaPlayer2: the program itself.
class MediaPlayerRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool CanSetFullscreen READ CanSetFullscreen)
    Q_PROPERTY(bool Fullscreen READ Fullscreen)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit MediaPlayerRootAdaptor(MediaPlayerBus* bus) : QDBusAbstractAdaptor(bus), m_bus(bus) {}

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool CanSetFullscreen() const { return false; }
    bool Fullscreen() const { return false; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Vantelo"); }
    QString DesktopEntry() const { return QStringLiteral("vantelo"); }
    // Besides the catalogue's channels, the program opens the user's own
    // playlists and streams, which OpenUri hands over.
    QStringList SupportedUriSchemes() const { return kUriSchemes; }
    QStringList SupportedMimeTypes() const { return kMimeTypes; }

public slots:
    void Raise() { Later(m_bus, m_bus->actions().raise); }
    void Quit() { Later(m_bus, m_bus->actions().quit); }

private:
    MediaPlayerBus* m_bus;
};

// org.mpris.MediaPlayer2.Player: the channel playing and what can be done to it.
class MediaPlayerPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(bool CanGoNext READ CanZap)
    Q_PROPERTY(bool CanGoPrevious READ CanZap)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit MediaPlayerPlayerAdaptor(MediaPlayerBus* bus) : QDBusAbstractAdaptor(bus), m_bus(bus) {}

    QString PlaybackStatus() const { return PlaybackStatusOf(m_bus->state().state); }
    // Live television runs at its own pace.
    double Rate() const { return 1.0; }
    void SetRate(double) {}
    QVariantMap Metadata() const { return MetadataOf(m_bus->state()); }
    double Volume() const { return m_bus->state().volume / 100.0; }
    void SetVolume(double volume)
    {
        const std::optional<int> percent = VolumePercentOf(volume);
        if (percent && m_bus->actions().setVolume)
            Later(m_bus, [this, percent] { m_bus->actions().setVolume(*percent); });
    }
    qlonglong Position() const { return 0; }
    bool CanZap() const { return m_bus->state().canZap; }
    bool CanPlay() const { return m_bus->state().canPlay; }
    bool CanPause() const { return m_bus->state().hasChannel; }
    bool CanSeek() const { return false; }
    bool CanControl() const { return true; }

public slots:
    void Next() { Later(m_bus, m_bus->actions().next); }
    void Previous() { Later(m_bus, m_bus->actions().previous); }
    void Pause() { Later(m_bus, m_bus->actions().pause); }
    void PlayPause() { Later(m_bus, m_bus->actions().playPause); }
    void Stop() { Later(m_bus, m_bus->actions().stop); }
    void Play() { Later(m_bus, m_bus->actions().play); }
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    // The interface has a caller told NotSupported for an address the
    // program cannot open, rather than ignored.
    void OpenUri(const QString& uri, const QDBusMessage& message)
    {
        if (!IsOpenableUri(uri)) {
            message.setDelayedReply(true);
            QDBusConnection::sessionBus().send(message.createErrorReply(
                QDBusError::NotSupported, QStringLiteral("Only http, https and file addresses can be opened.")));
            return;
        }
        if (m_bus->actions().openUri)
            Later(m_bus, [this, uri] { m_bus->actions().openUri(uri); });
    }

signals:
    void Seeked(qlonglong position);

private:
    MediaPlayerBus* m_bus;
};

MediaPlayerBus::MediaPlayerBus(MediaPlayerActions actions) : m_actions(std::move(actions))
{
    new MediaPlayerRootAdaptor(this);
    new MediaPlayerPlayerAdaptor(this);
}

MediaPlayerBus::~MediaPlayerBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kObjectPath);
    if (!m_serviceName.isEmpty())
        bus.unregisterService(m_serviceName);
}

std::unique_ptr<MediaPlayerBus> MediaPlayerBus::Publish(MediaPlayerActions actions)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    std::unique_ptr<MediaPlayerBus> published(new MediaPlayerBus(std::move(actions)));
    if (!bus.registerObject(kObjectPath, published.get(), QDBusConnection::ExportAdaptors))
        return nullptr;
    // The name a second instance takes, as the interface's convention says.
    const QString names[] = {kServiceName,
                             kServiceName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())};
    for (const QString& name : names) {
        if (bus.registerService(name)) {
            published->m_serviceName = name;
            return published;
        }
    }
    return nullptr;
}

void MediaPlayerBus::Update(const MediaPlayerState& state)
{
    if (state == m_state)
        return;
    const MediaPlayerState before = m_state;
    m_state = state;
    QVariantMap changed;
    if (PlaybackStatusOf(before.state) != PlaybackStatusOf(state.state))
        changed.insert(QStringLiteral("PlaybackStatus"), PlaybackStatusOf(state.state));
    if (before.volume != state.volume)
        changed.insert(QStringLiteral("Volume"), state.volume / 100.0);
    if (before.canZap != state.canZap) {
        changed.insert(QStringLiteral("CanGoNext"), state.canZap);
        changed.insert(QStringLiteral("CanGoPrevious"), state.canZap);
    }
    if (before.canPlay != state.canPlay)
        changed.insert(QStringLiteral("CanPlay"), state.canPlay);
    if (before.hasChannel != state.hasChannel)
        changed.insert(QStringLiteral("CanPause"), state.hasChannel);
    const bool sameChannel = before.hasChannel == state.hasChannel && before.channelCode == state.channelCode &&
                             before.title == state.title && before.description == state.description &&
                             before.artUrl == state.artUrl;
    if (!sameChannel)
        changed.insert(QStringLiteral("Metadata"), MetadataOf(state));
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace vantelo

#include "media_player_bus.moc"
