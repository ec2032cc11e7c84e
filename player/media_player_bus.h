// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "player/stream_status.h"

namespace vantelo {

// What the desktop's media controls can ask of the program. Every action runs
// on the GUI thread, from the event loop.
struct MediaPlayerActions {
    std::function<void()> raise;
    std::function<void()> quit;  // as closing the main window: saves, then ends
    std::function<void()> next;
    std::function<void()> previous;
    std::function<void()> play;
    std::function<void()> pause;
    std::function<void()> playPause;
    std::function<void()> stop;
    std::function<void(int)> setVolume;  // 0-100
    // A playlist to open: an http, https or file address of at most
    // kMaxOpenUriLength characters; others are refused before this is called.
    std::function<void(const QString&)> openUri;
};

inline constexpr int kMaxOpenUriLength = 4096;

// Whether the desktop may ask the program to open this address: http, https
// and file, bounded in length.
bool IsOpenableUri(const QString& uri);

// What the media controls show.
struct MediaPlayerState {
    StreamState state = StreamState::Idle;
    int volume = 100;  // 0-100
    bool canZap = false;    // next and previous have a list to go through
    bool hasChannel = false;  // something to play again
    bool canPlay = false;     // a channel to play again, or the last run's to bring back
    quint32 channelCode = 0;
    QString title;        // the channel's name
    QString description;  // the channel's description in the current pack
    QString artUrl;       // file:// address of the channel's picture, or empty

    bool operator==(const MediaPlayerState&) const = default;
};

// "Playing", "Paused" or "Stopped", as the media-player interface names them.
QString PlaybackStatusOf(StreamState state);

// The interface's volume (0.0-1.0; anything beyond is taken as the nearer
// end) in percent; none for a value that is no number (NaN), which is refused.
std::optional<int> VolumePercentOf(double volume);

// The player on the session bus as org.mpris.MediaPlayer2.vantelo, with the
// freedesktop media-player interfaces (org.mpris.MediaPlayer2 and .Player) at
// /org/mpris/MediaPlayer2, so that the desktop's media widget, its media keys
// and playerctl show and drive it. Changes go out as PropertiesChanged.
class MediaPlayerBus final : public QObject {
    Q_OBJECT
public:
    // nullptr when there is no session bus or the object cannot be
    // registered: the program then runs without it, silently. A second
    // program on another configuration folder takes a name of its own.
    static std::unique_ptr<MediaPlayerBus> Publish(MediaPlayerActions actions);
    ~MediaPlayerBus() override;

    // Takes the new state and tells the bus which properties changed.
    void Update(const MediaPlayerState& state);

    const MediaPlayerState& state() const { return m_state; }
    const MediaPlayerActions& actions() const { return m_actions; }
    QString serviceName() const { return m_serviceName; }

private:
    explicit MediaPlayerBus(MediaPlayerActions actions);

    MediaPlayerActions m_actions;
    MediaPlayerState m_state;
    QString m_serviceName;
};

}  // namespace vantelo
