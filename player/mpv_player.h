// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QSize>
#include <QTimer>
#include <QWidget>

#include "player/channel_preparation.h"
#include "player/engine_instance.h"
#include "player/hls_targets.h"
#include "player/player_control.h"
#include "player/player_transport.h"
#include "player/hls_playlist_check.h"
#include "player/memory_shortage.h"
#include "player/stream_request_headers.h"
#include "player/stream_session.h"
#include "player/stream_status.h"
#include "player/stream_trust.h"

struct mpv_handle;
struct mpv_event;
struct mpv_event_end_file;
struct mpv_event_property;
class QNetworkAccessManager;

namespace vantelo {

class KeepScreenAwake;
class MpvVideoWidget;
class PlayerControlBar;

struct MpvPlayerOptions {
    // No picture widget and, unless audioDevice names one, no sound device:
    // decodes into nothing. For tests and tools that run without a display.
    bool headless = false;
    // The sound device as the engine names it ("alsa/default"); empty: the
    // system's own.
    QString audioDevice{};
    // A stream that shows no picture by then has failed; mpv alone would wait
    // forever on a trickle or on a live playlist whose segments are missing.
    // Both deadlines leave room to report the failure within 10 seconds.
    int firstFrameDeadlineSeconds = 8;
    // A playing stream that has waited this long for data has stalled.
    int stallDeadlineSeconds = 8;
    // When a selected channel is fetched and opened ahead of its play, and
    // for how long that stays good to play from.
    ChannelPreparation::Timing preparation{};
    // Asked before a channel is opened ahead and once a second while one is:
    // nothing is opened ahead on a machine short of memory.
    std::function<bool()> shortOfMemory = MachineIsShortOfMemory;
};

// The player: PlayerControl on libmpv, with its picture and control bar.
//
// Its parts: EngineOptions (every option the engine is created with),
// StreamSession (the status line and the deadlines, as a state machine fed
// with the engine's events), HlsTargets (which playlist of a channel the
// engine is handed), HlsPlaylistCheck (a channel's playlists read within
// bounds first) and ChannelPreparation (a selected channel checked ahead).
// This class holds the engine instances (EngineInstance), the widgets and the
// timers, and translates between them and those parts.
//
// Opening ahead (mpv_player_opening_ahead.cpp)
//   A channel selected for a moment (not the one playing) is opened by a
//   second engine instance, the standby, paused and muted, with a render
//   context of its own in the picture's window, so that its first picture is
//   decoded before it is chosen. Choosing it swaps the instances: the standby
//   is shown and heard at once (a live stream from its newest part), and the
//   one before is stopped and becomes the standby. One channel at a time, and
//   only beside a channel playing; the standby lets go of its stream when the
//   selection moves on, after Timing::freshForMs unchosen, when playing stops
//   and when the machine is short of memory. What it met on the way (a
//   failure and its reason) is what choosing it shows.
//
// Threading
//   libmpv decodes, streams and plays sound on threads of its own. Everything
//   in this class runs on the GUI thread. Two callbacks come from mpv's threads
//   and do nothing but queue a call onto the GUI thread: the wakeup callback
//   (OnWakeup queues DrainEvents, which reads every event until there is none
//   left, converts each to plain values for the session, and then tells it
//   that the queue is drained) and the render-update callback of the picture
//   (MpvVideoSurface, which queues a draw). Commands and property changes that
//   touch a stream are sent asynchronously; nothing that can wait on the
//   network is called synchronously.
//
// Context and handle lifecycle
//   create:  Create() makes the first mpv handle, sets every option of
//            EngineOptions and initialises it (nullptr when it cannot), then
//            the picture's native window; its OpenGL render context is made
//            when that window is first exposed. The wakeup callback is set
//            last, once everything it reaches exists. The standby's handle
//            is made alike when it is first needed, its render context
//            in the same OpenGL context.
//   load:    SetUrl() waits for the render context (the engine plays without
//            video if a file is loaded before it exists), then loads what
//            HlsTargets knows for the address. An HLS address never known
//            before is first read by the player within bounds, and so is the
//            variant chosen from a master (HlsPlaylistCheck); the engine is
//            given only playlists that passed. A channel selected before it
//            was played may have been checked already (ChannelPreparation):
//            then the variant is loaded at once, or the check under way
//            followed to its end. A channel that names its own headers
//            (SetUrlWithHeaders) is checked and prepared with them, and the
//            engine is given them for that file alone. Whatever the engine still
//            reads by itself is watched while the stream opens
//            (OpeningMemoryWatch).
//            Every HTTPS request, the engine's and the playlist fetch's, is
//            verified against the same certificates (StreamTrust), read from
//            the environment when the player is created.
//   destroy: the destructor clears the wakeup callbacks, stops the streams and
//            waits briefly for their end of file, frees the render contexts,
//            then destroys the handles: freeing a render context while video
//            runs costs a quarter of a second, and it must go before its handle.
class MpvPlayer final : public QWidget, public PlayerControl, public PlayerTransport {
    Q_OBJECT
public:
    // nullptr when libmpv cannot be created or initialised.
    static std::unique_ptr<MpvPlayer> Create(const MpvPlayerOptions& options = {}, QWidget* parent = nullptr);
    ~MpvPlayer() override;

    QWidget* widget() override { return this; }
    void SetEnableContextMenu(bool enabled) override;
    void SetMute(bool muted) override;
    void SetVolume(int volume) override;
    void SetUiMode(const QString& mode) override;
    void SetStretchToFit(bool stretch) override;
    void SetFullScreen(bool fullScreen) override;
    void Stop() override;
    void SetUrl(const QString& url) override;
    void SetUrlWithHeaders(const QString& url, const StreamRequestHeaders& headers) override;
    void Close() override;
    bool GetMute() const override { return m_muted; }
    int GetVolume() const override { return m_volume; }
    bool IsOpening() const override
    {
        return status().state == StreamState::Connecting || status().state == StreamState::Buffering;
    }
    void SetTexts(const NamedTexts& texts) override;

    void SetPaused(bool paused) override;
    void TogglePaused() override;
    const StreamStatus& status() const override { return m_shown->session.status(); }
    void ShowBarInFullScreen(bool shown) override;
    void SetChangeListener(std::function<void()> listener) override { m_changeListener = std::move(listener); }
    void PrepareUrl(const QString& url) override;
    void PrepareUrlWithHeaders(const QString& url, const StreamRequestHeaders& headers) override;
    void SetStartRequest(std::function<void()> request) override { m_startRequest = std::move(request); }
    StreamDetails streamDetails() const override;
    std::vector<AudioTrack> audioTracks() const override;
    void SelectAudioTrack(int id) override;
    // The selected address whose variant is fetched with these headers and
    // waits to be played.
    bool IsPrepared(const QString& url, const StreamRequestHeaders& headers = {}) const
    {
        return m_preparation != nullptr && m_preparation->IsReady(url, UsableHeaders(headers));
    }
    // The channel the standby holds, opened ahead; empty when it holds none.
    QString openedAhead() const { return m_standby != nullptr ? m_standby->url : QString(); }
    const StreamStatus* openedAheadStatus() const { return m_standby != nullptr ? &m_standby->session.status() : nullptr; }
    // A flag property as the engine shown, or the standby, holds it now.
    std::optional<bool> ReadEngineFlag(bool standby, const char* name) const;
    double timePosition() const { return m_shown->timePosition; }
    QSize videoSize() const { return m_shown->videoSize; }
    bool isFullScreen() const { return m_fullScreen; }

signals:
    void statusChanged(const vantelo::StreamStatus& status);
    void fullScreenChanged(bool fullScreen);

private:
    MpvPlayer(mpv_handle* handle, StreamTrust trust, const MpvPlayerOptions& options, QWidget* parent);

    // A handle with every option set, initialised, its properties observed;
    // nullptr when it cannot be.
    static mpv_handle* CreateHandle(const MpvPlayerOptions& options, const StreamTrust& trust);
    std::unique_ptr<EngineInstance> MakeInstance(mpv_handle* handle);
    static void OnWakeup(void* context);
    void DrainEvents(EngineInstance& engine);
    void HandleEvent(EngineInstance& engine, const mpv_event& event);
    void HandlePropertyChange(EngineInstance& engine, const mpv_event_property& property);
    static EngineEnd EndOf(const mpv_event_end_file& end);
    // Carries out what an instance's session asks for after an event; of the
    // standby only what concerns its own stream.
    void Apply(EngineInstance& engine, const SessionActions& actions);
    void Apply(const SessionActions& actions) { Apply(*m_shown, actions); }
    bool IsShown(const EngineInstance& engine) const { return &engine == m_shown.get(); }
    void ShowStatus();
    void LoadCurrentUrl();
    void Load(EngineInstance& engine, const QString& url, bool ahead = false);
    void StopEngine(EngineInstance& engine);
    // Opening ahead.
    bool CanOpenAhead() const;
    bool EnsureStandby();
    void OpenSelectedAhead();
    bool StandbyHolds(const QString& url, const StreamRequestHeaders& usable) const;
    void ShowStandby();
    void ReleaseStandby();
    // The standby falls silent and lets go of its stream.
    void LetGo(EngineInstance& standby);
    void JumpToLiveEdge();
    QNetworkAccessManager& Network();
    // The engine is handed the channel once its playlists passed the check.
    void FollowCheck(std::unique_ptr<HlsPlaylistCheck> check);
    void OnPlaylistChecked(HlsPlaylistCheck::Outcome outcome);
    void NotifyChange();
    void LeaveFullScreen();
    void UpdateBarVisibility();
    void SetFlag(const char* name, bool value);
    void SetEngineFlag(EngineInstance& engine, const char* name, bool value);

    // Outlives the handle: the engine reads the certificates file it names
    // whenever it opens a connection.
    StreamTrust m_trust;
    MpvPlayerOptions m_options;
    std::unique_ptr<EngineInstance> m_shown;
    std::unique_ptr<EngineInstance> m_standby;  // made for the first channel opened ahead
    // What the standby was handed for its channel, remembered once it is chosen.
    std::optional<PlayTarget> m_standbyTarget;
    QTimer m_standbyUnchosen;
    QTimer m_memoryLook;
    MpvVideoWidget* m_video = nullptr;
    PlayerControlBar* m_bar = nullptr;
    KeepScreenAwake* m_keepAwake = nullptr;  // none when headless
    QTimer m_firstFrameDeadline;
    QTimer m_stallDeadline;
    // A while after a stream has ended, its freed memory goes back to the system.
    QTimer m_returnFreedMemory;

    HlsTargets m_targets;
    QNetworkAccessManager* m_network = nullptr;
    std::unique_ptr<HlsPlaylistCheck> m_playlistCheck;  // of the channel playing, if any
    // Taken over from the preparation for the channel being started, until it is loaded.
    std::unique_ptr<HlsPlaylistCheck> m_preparedCheck;
    std::unique_ptr<ChannelPreparation> m_preparation;  // made for the first selection worth preparing
    bool m_loadWaitsForRenderContext = false;
    bool m_videoUnavailable = false;  // no OpenGL: sound only
    bool m_muted = false;
    int m_volume = 100;
    bool m_barWanted = true;
    bool m_barInFullScreen = false;
    std::function<void()> m_changeListener;
    std::function<void()> m_startRequest;
    bool m_fullScreen = false;
    Qt::WindowStates m_windowStateBeforeFullScreen;
};

}  // namespace vantelo
