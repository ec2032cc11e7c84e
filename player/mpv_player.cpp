// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mpv_player.h"

#include <mpv/client.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QVBoxLayout>

#include "core/platform/hls_playlist.h"
#include "player/alsa_messages.h"
#include "player/engine_options.h"
#include "player/heap_memory.h"
#include "player/keep_screen_awake.h"
#include "player/mpv_names.h"
#include "player/mpv_video_surface.h"
#include "player/mpv_video_widget.h"
#include "player/player_control_bar.h"
#include "player/stream_trust.h"
#include "core/lang/player_section.h"

namespace vantelo {
namespace {

namespace names = mpv_names;

// Reply ids of the observed properties.
enum ObservedProperty : std::uint64_t {
    kObservePause = 1,
    kObserveMute,
    kObserveVolume,
    kObservePausedForCache,
    kObserveCacheBufferingState,
    kObserveTimePos,
    kObserveVideoWidth,
    kObserveVideoHeight,
};

constexpr int kReturnFreedMemoryAfterMs = 3000;
constexpr int kMemoryLookMs = 1000;

// A string node over text that outlives the command it is part of; the
// engine copies what it keeps.
mpv_node TextNode(QByteArray& text)
{
    return mpv_node{.u = {.string = text.data()}, .format = MPV_FORMAT_STRING};
}

}  // namespace

void EngineInstance::HandleDeleter::operator()(mpv_handle* handle) const
{
    mpv_terminate_destroy(handle);
}

mpv_handle* MpvPlayer::CreateHandle(const MpvPlayerOptions& options, const StreamTrust& trust)
{
    mpv_handle* handle = mpv_create();
    if (handle == nullptr)
        return nullptr;
    for (const EngineOption& option : EngineOptions(options.headless, options.audioDevice, trust.EngineCaFile()))
        mpv_set_option_string(handle, option.name.constData(), option.value.constData());
    if (mpv_initialize(handle) < 0) {
        mpv_terminate_destroy(handle);
        return nullptr;
    }
    mpv_request_log_messages(handle, "warn");
    mpv_observe_property(handle, kObservePause, names::kPause, MPV_FORMAT_FLAG);
    mpv_observe_property(handle, kObserveMute, names::kMute, MPV_FORMAT_FLAG);
    mpv_observe_property(handle, kObserveVolume, names::kVolume, MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, kObservePausedForCache, names::kPausedForCache, MPV_FORMAT_FLAG);
    mpv_observe_property(handle, kObserveCacheBufferingState, names::kCacheBufferingState, MPV_FORMAT_INT64);
    mpv_observe_property(handle, kObserveTimePos, names::kTimePos, MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, kObserveVideoWidth, names::kVideoWidth, MPV_FORMAT_INT64);
    mpv_observe_property(handle, kObserveVideoHeight, names::kVideoHeight, MPV_FORMAT_INT64);
    return handle;
}

std::unique_ptr<MpvPlayer> MpvPlayer::Create(const MpvPlayerOptions& options, QWidget* parent)
{
    RouteAlsaMessagesToTheDebugLog();
    StreamTrust trust(CurrentTrustStore());
    mpv_handle* handle = CreateHandle(options, trust);
    if (handle == nullptr)
        return nullptr;
    return std::unique_ptr<MpvPlayer>(new MpvPlayer(handle, std::move(trust), options, parent));
}

MpvPlayer::MpvPlayer(mpv_handle* handle, StreamTrust trust, const MpvPlayerOptions& options, QWidget* parent)
    : QWidget(parent),
      m_trust(std::move(trust)),
      m_options(options)
{
    setObjectName(QStringLiteral("player"));
    m_shown = MakeInstance(handle);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!options.headless) {
        m_keepAwake = new KeepScreenAwake(this);
        m_video = new MpvVideoWidget(handle, this);
        layout->addWidget(m_video, 1);
        m_video->setAccessibleName(TextIn({}, PlayerText::Picture));
        m_video->setAccessibleDescription(TextIn({}, PlayerText::PictureDescription));
        connect(m_video->surface(), &MpvVideoSurface::renderContextReady, this, [this] {
            if (m_loadWaitsForRenderContext)
                LoadCurrentUrl();
        });
        // Without OpenGL there is no picture, but the sound can still play. With
        // no video track chosen: the engine would fail a whole stream whose
        // picture it has nowhere to show.
        connect(m_video->surface(), &MpvVideoSurface::renderContextFailed, this, [this] {
            m_videoUnavailable = true;
            mpv_set_property_string(m_shown->handle.get(), names::kVideoTrack, "no");
            if (m_loadWaitsForRenderContext)
                LoadCurrentUrl();
        });
        connect(m_video, &MpvVideoWidget::doubleClicked, this, [this] { SetFullScreen(!m_fullScreen); });
    } else {
        layout->addStretch(1);
    }
    m_bar = new PlayerControlBar(this);
    layout->addWidget(m_bar);
    m_bar->ShowVolume(m_volume);
    connect(m_bar, &PlayerControlBar::playPauseClicked, this, &MpvPlayer::TogglePaused);
    connect(m_bar, &PlayerControlBar::stopClicked, this, &MpvPlayer::Stop);
    connect(m_bar, &PlayerControlBar::muteClicked, this, [this] { SetMute(!m_muted); });
    connect(m_bar, &PlayerControlBar::volumeMoved, this, &MpvPlayer::SetVolume);
    connect(m_bar, &PlayerControlBar::fullScreenClicked, this, [this] { SetFullScreen(!m_fullScreen); });

    m_firstFrameDeadline.setSingleShot(true);
    connect(&m_firstFrameDeadline, &QTimer::timeout, this, [this] { Apply(m_shown->session.FirstFrameDeadlinePassed()); });
    m_stallDeadline.setSingleShot(true);
    connect(&m_stallDeadline, &QTimer::timeout, this, [this] { Apply(m_shown->session.StallDeadlinePassed()); });
    m_returnFreedMemory.setSingleShot(true);
    m_returnFreedMemory.setInterval(kReturnFreedMemoryAfterMs);
    connect(&m_returnFreedMemory, &QTimer::timeout, this, &ReturnFreeHeapPages);
    m_standbyUnchosen.setSingleShot(true);
    m_standbyUnchosen.setInterval(m_options.preparation.freshForMs);
    connect(&m_standbyUnchosen, &QTimer::timeout, this, &MpvPlayer::ReleaseStandby);
    m_memoryLook.setInterval(kMemoryLookMs);
    connect(&m_memoryLook, &QTimer::timeout, this, [this] {
        if (m_options.shortOfMemory())
            ReleaseStandby();
    });
    // Last, once everything it reaches exists.
    mpv_set_wakeup_callback(handle, &MpvPlayer::OnWakeup, m_shown.get());
}

std::unique_ptr<EngineInstance> MpvPlayer::MakeInstance(mpv_handle* handle)
{
    auto engine = std::make_unique<EngineInstance>(
        handle, *this,
        StreamSession::Deadlines{.firstFrameSeconds = m_options.firstFrameDeadlineSeconds,
                                 .stallSeconds = m_options.stallDeadlineSeconds,
                                 .engineNetworkTimeoutSeconds = kEngineNetworkTimeoutSeconds});
    EngineInstance* instance = engine.get();
    connect(&instance->openingWatch, &OpeningMemoryWatch::grewTooMuch, this,
            [this, instance] { Apply(*instance, instance->session.PlaylistTooLarge()); });
    return engine;
}

MpvPlayer::~MpvPlayer()
{
    EngineInstance* engines[] = {m_shown.get(), m_standby.get()};
    for (EngineInstance* engine : engines) {
        if (engine != nullptr)
            mpv_set_wakeup_callback(engine->handle.get(), nullptr, nullptr);
    }
    // Stop and let the streams end first: freeing a render context while
    // video runs costs a quarter of a second.
    for (EngineInstance* engine : engines) {
        if (engine == nullptr)
            continue;
        const char* stop[] = {names::kStop, nullptr};
        mpv_command(engine->handle.get(), stop);
        if (engine->session.status().state == StreamState::Idle)
            continue;
        for (int waited = 0; waited < 10; ++waited) {
            const mpv_event* event = mpv_wait_event(engine->handle.get(), 0.05);
            if (event->event_id == MPV_EVENT_END_FILE)
                break;
        }
    }
    if (m_video != nullptr)
        m_video->ReleaseRenderContexts();
    m_standby.reset();
    m_shown.reset();
}

// Runs on one of mpv's threads: only queue the draining on the GUI thread,
// once until it has run.
void MpvPlayer::OnWakeup(void* context)
{
    auto* engine = static_cast<EngineInstance*>(context);
    if (!engine->drainQueued.exchange(true)) {
        MpvPlayer* player = &engine->player;
        QMetaObject::invokeMethod(player, [player, engine] { player->DrainEvents(*engine); }, Qt::QueuedConnection);
    }
}

void MpvPlayer::DrainEvents(EngineInstance& engine)
{
    engine.drainQueued = false;
    while (engine.handle) {
        const mpv_event* event = mpv_wait_event(engine.handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        HandleEvent(engine, *event);
    }
    // Only the engine shown plays a variant learnt before: the standby is
    // handed what was checked or learnt for its channel, never retried.
    const bool remembered = IsShown(engine) && m_targets.LoadPlaysRememberedVariant();
    Apply(engine, engine.session.EventsDrained(StreamSession::Clock::now(), remembered));
}

void MpvPlayer::HandleEvent(EngineInstance& engine, const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE:
        Apply(engine, engine.session.LogLine(QString::fromUtf8(static_cast<mpv_event_log_message*>(event.data)->text)));
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        HandlePropertyChange(engine, *static_cast<mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        Apply(engine, engine.session.FirstPicture());
        if (!IsShown(engine) && m_video != nullptr)
            m_video->surface()->RenderUnseen(engine.handle.get());
        break;
    case MPV_EVENT_FILE_LOADED:
        Apply(engine, engine.session.FileLoaded());
        break;
    case MPV_EVENT_END_FILE: {
        // Not at once: the next channel is usually starting right now.
        m_returnFreedMemory.start();
        EngineEnd end = EndOf(*static_cast<const mpv_event_end_file*>(event.data));
        // Not the size now: it goes back to nothing as the stream ends,
        // sometimes before its end is read.
        end.hadVideo = engine.streamHadVideo;
        Apply(engine, engine.session.EndOfFile(end));
        break;
    }
    case MPV_EVENT_NONE:
    case MPV_EVENT_SHUTDOWN:
    case MPV_EVENT_GET_PROPERTY_REPLY:
    case MPV_EVENT_SET_PROPERTY_REPLY:
    case MPV_EVENT_COMMAND_REPLY:
    case MPV_EVENT_START_FILE:
    case MPV_EVENT_IDLE:
    case MPV_EVENT_TICK:
    case MPV_EVENT_CLIENT_MESSAGE:
    case MPV_EVENT_VIDEO_RECONFIG:
    case MPV_EVENT_AUDIO_RECONFIG:
    case MPV_EVENT_SEEK:
    case MPV_EVENT_QUEUE_OVERFLOW:
    case MPV_EVENT_HOOK:
        break;
    }
}

void MpvPlayer::HandlePropertyChange(EngineInstance& engine, const mpv_event_property& property)
{
    const bool hasValue = property.format != MPV_FORMAT_NONE && property.data != nullptr;
    const auto flag = [&] { return hasValue && *static_cast<int*>(property.data) != 0; };
    const auto integer = [&] { return hasValue ? *static_cast<std::int64_t*>(property.data) : 0; };
    const auto real = [&] { return hasValue ? *static_cast<double*>(property.data) : 0.0; };

    const QByteArray name(property.name);
    // The standby is paused and muted by the player, not by the viewer:
    // neither is its stream's state nor the viewer's sound.
    const bool viewers = IsShown(engine);
    if (name == names::kPause) {
        if (!viewers)
            return;
        m_bar->ShowPlaying(engine.session.IsStreamRunning() && !flag());
        Apply(engine, engine.session.PauseChanged(flag()));
    } else if (name == names::kMute) {
        if (!viewers)
            return;
        m_muted = flag();
        m_bar->ShowMuted(m_muted);
        NotifyChange();
    } else if (name == names::kVolume) {
        if (!viewers)
            return;
        m_volume = static_cast<int>(real() + 0.5);
        m_bar->ShowVolume(m_volume);
        NotifyChange();
    } else if (name == names::kPausedForCache) {
        Apply(engine, engine.session.PausedForCacheChanged(flag()));
    } else if (name == names::kCacheBufferingState) {
        Apply(engine, engine.session.CacheBufferingChanged(static_cast<int>(integer())));
    } else if (name == names::kTimePos) {
        engine.timePosition = real();
    } else if (name == names::kVideoWidth) {
        engine.videoSize.setWidth(static_cast<int>(integer()));
    } else if (name == names::kVideoHeight) {
        engine.videoSize.setHeight(static_cast<int>(integer()));
    }
    if (!engine.videoSize.isEmpty())
        engine.streamHadVideo = true;
}

EngineEnd MpvPlayer::EndOf(const mpv_event_end_file& end)
{
    EngineEnd converted;
    switch (end.reason) {
    case MPV_END_FILE_REASON_EOF:
        converted.reason = EngineEnd::Reason::Finished;
        return converted;
    case MPV_END_FILE_REASON_ERROR:
        converted.reason = EngineEnd::Reason::Error;
        break;
    case MPV_END_FILE_REASON_STOP:
    case MPV_END_FILE_REASON_QUIT:
    case MPV_END_FILE_REASON_REDIRECT:
        converted.reason = EngineEnd::Reason::Stopped;
        return converted;
    }
    switch (end.error) {
    case MPV_ERROR_LOADING_FAILED:
        converted.error = EngineEnd::Error::LoadingFailed;
        break;
    case MPV_ERROR_AO_INIT_FAILED:
        converted.error = EngineEnd::Error::NoSoundDevice;
        break;
    default:
        converted.error = EngineEnd::Error::Other;
        break;
    }
    converted.errorText = QString::fromUtf8(mpv_error_string(end.error));
    return converted;
}

void MpvPlayer::Apply(EngineInstance& engine, const SessionActions& actions)
{
    if (!IsShown(engine)) {
        // Nobody sees or hears the standby: what it meets is kept in its
        // session, shown if its channel is chosen.
        if (actions.stopEngine)
            StopEngine(engine);
        if (engine.session.sawFirstPicture() || !engine.session.IsStreamRunning())
            engine.openingWatch.Stop();
        return;
    }
    const auto order = [](QTimer& deadline, const DeadlineOrder& what) {
        switch (what.kind) {
        case DeadlineOrder::Kind::Leave:
            break;
        case DeadlineOrder::Kind::Start:
            deadline.start(what.milliseconds);
            break;
        case DeadlineOrder::Kind::Stop:
            deadline.stop();
            break;
        }
    };
    order(m_firstFrameDeadline, actions.firstFrameDeadline);
    order(m_stallDeadline, actions.stallDeadline);
    if (actions.stopEngine)
        StopEngine(engine);
    if (actions.forgetPlayTarget)
        m_targets.Forget(m_shown->url);
    // Forgotten just above, the variant is not loaded again: the address is,
    // and its playlist read anew.
    if (actions.retryChannelAddress)
        LoadCurrentUrl();
    if (m_video != nullptr && actions.blankPicture)
        m_video->surface()->ShowNothing();
    if (m_video != nullptr && actions.showPicture)
        m_video->surface()->ShowPicture();
    if (actions.statusChanged)
        ShowStatus();
    if (engine.session.sawFirstPicture() || !IsOpening())
        engine.openingWatch.Stop();
}

void MpvPlayer::SetTexts(const NamedTexts& texts)
{
    m_bar->SetTexts(texts);
    if (m_video != nullptr) {
        m_video->setAccessibleName(TextIn(texts, PlayerText::Picture));
        m_video->setAccessibleDescription(TextIn(texts, PlayerText::PictureDescription));
    }
}

void MpvPlayer::SetEnableContextMenu(bool)
{
    // The player has no menu of its own: right-clicks always reach the main
    // window, whose context menu is the only one.
}

void MpvPlayer::SetFlag(const char* name, bool value)
{
    SetEngineFlag(*m_shown, name, value);
}

void MpvPlayer::SetEngineFlag(EngineInstance& engine, const char* name, bool value)
{
    int flag = value ? 1 : 0;
    mpv_set_property_async(engine.handle.get(), 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::SetMute(bool muted)
{
    m_muted = muted;
    m_bar->ShowMuted(muted);
    SetFlag(names::kMute, muted);
}

void MpvPlayer::SetVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 100);
    m_bar->ShowVolume(m_volume);
    double value = m_volume;
    mpv_set_property_async(m_shown->handle.get(), 0, names::kVolume, MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayer::SetUiMode(const QString& mode)
{
    m_barWanted = mode != QStringLiteral("none");
    UpdateBarVisibility();
}

void MpvPlayer::UpdateBarVisibility()
{
    m_bar->setVisible(m_barWanted && (!m_fullScreen || m_barInFullScreen));
}

void MpvPlayer::ShowBarInFullScreen(bool shown)
{
    m_barInFullScreen = shown;
    UpdateBarVisibility();
}

void MpvPlayer::SetStretchToFit(bool stretch)
{
    SetFlag(names::kVideoUnscaled, !stretch);
}

void MpvPlayer::SetFullScreen(bool fullScreen)
{
    if (!fullScreen) {
        LeaveFullScreen();
        return;
    }
    if (m_fullScreen)
        return;
    QWidget* top = window();
    m_windowStateBeforeFullScreen = top->windowState();
    m_fullScreen = true;
    UpdateBarVisibility();
    emit fullScreenChanged(true);
    top->setWindowState(m_windowStateBeforeFullScreen | Qt::WindowFullScreen);
}

void MpvPlayer::LeaveFullScreen()
{
    if (!m_fullScreen)
        return;
    m_fullScreen = false;
    window()->setWindowState(m_windowStateBeforeFullScreen & ~Qt::WindowFullScreen);
    UpdateBarVisibility();
    emit fullScreenChanged(false);
}

void MpvPlayer::Stop()
{
    // A stopped television opens nothing ahead either.
    ReleaseStandby();
    m_playlistCheck.reset();
    m_preparedCheck.reset();
    m_loadWaitsForRenderContext = false;
    Apply(m_shown->session.Stop());
}

void MpvPlayer::SetUrl(const QString& url)
{
    SetUrlWithHeaders(url, {});
}

void MpvPlayer::SetUrlWithHeaders(const QString& url, const StreamRequestHeaders& headers)
{
    const StreamRequestHeaders usable = UsableHeaders(headers);
    m_preparedCheck.reset();
    std::unique_ptr<HlsPlaylistCheck> prepared;
    if (m_preparation != nullptr)
        prepared = m_preparation->Take(url, usable);
    if (StandbyHolds(url, usable)) {
        ShowStandby();
        return;
    }
    // Chosen otherwise than from the selection: what was opened ahead is of
    // no use.
    ReleaseStandby();
    // A channel prepared while it was selected starts from what passed, or
    // goes on with the check under way.
    if (prepared && prepared->outcome() == HlsPlaylistCheck::Outcome::Passed)
        m_targets.Remember(url, prepared->target());
    else
        m_preparedCheck = std::move(prepared);
    m_shown->url = url;
    m_shown->headers = usable;
    const SessionActions opened = m_shown->session.Open(StreamSession::Clock::now());
    // The picture needs the render context before the file is opened, or mpv
    // plays it without video; it is made for the first channel, once the
    // picture's window is on the screen.
    if (m_video != nullptr)
        m_video->EmbedSurface();
    if (m_video != nullptr && !m_video->hasRenderContext() && !m_videoUnavailable)
        m_loadWaitsForRenderContext = true;
    else
        LoadCurrentUrl();
    // The engine is told first: blanking the picture and whatever the windows
    // do with the new status take the GUI thread for milliseconds that the
    // engine can spend connecting.
    Apply(opened);
}

void MpvPlayer::LoadCurrentUrl()
{
    m_loadWaitsForRenderContext = false;
    m_playlistCheck.reset();
    std::unique_ptr<HlsPlaylistCheck> prepared = std::exchange(m_preparedCheck, nullptr);
    if (const std::optional<QString> known = m_targets.StartLoad(m_shown->url)) {
        Load(*m_shown, *known);
        return;
    }
    // The engine reads whatever a server sends it: an HLS playlist is read by
    // the player first, within bounds, and the engine handed what passed.
    if (prepared)
        FollowCheck(std::move(prepared));
    else if (IsHlsAddress(QUrl(m_shown->url)))
        FollowCheck(std::make_unique<HlsPlaylistCheck>(Network(), m_trust.SslConfiguration(), m_shown->url, m_shown->headers));
    else
        Load(*m_shown, m_shown->url);
}

void MpvPlayer::Load(EngineInstance& engine, const QString& url, bool ahead)
{
    // The channel's headers go as options of this file alone, which the
    // engine drops when the file ends: the next channel asks with the
    // defaults again. Given as named arguments with the options as a map,
    // every value arrives as it is: an options text would need quoting of the
    // commas and equals signs a referrer or user agent may hold, and the
    // position of the options among loadfile's arguments differs between
    // engine versions.
    std::vector<EngineOption> fileOptions = EngineFileOptions(engine.headers);
    if (ahead) {
        // Kept while it waits, so that a live stream can be shown from its
        // newest part when chosen (the engine seeks in a live stream only
        // within what it keeps, and only when told it may); bounded in time
        // and in bytes.
        fileOptions.insert(fileOptions.end(), {{"cache", "yes"},
                                               {"demuxer-seekable-cache", "yes"},
                                               {"force-seekable", "yes"},
                                               {"cache-secs", "10"},
                                               {"demuxer-max-bytes", "16MiB"},
                                               {"demuxer-max-back-bytes", "16MiB"}});
    }
    std::vector<char*> optionNames;
    std::vector<mpv_node> optionValues;
    for (EngineOption& option : fileOptions) {
        optionNames.push_back(option.name.data());
        optionValues.push_back(TextNode(option.value));
    }
    mpv_node_list options{.num = static_cast<int>(fileOptions.size()),
                          .values = optionValues.data(),
                          .keys = optionNames.data()};
    QByteArray command(names::kLoadFile);
    QByteArray utf8 = url.toUtf8();
    QByteArray flags("replace");
    char nameKey[] = "name";
    char urlKey[] = "url";
    char flagsKey[] = "flags";
    char optionsKey[] = "options";
    char* argumentNames[] = {nameKey, urlKey, flagsKey, optionsKey};
    mpv_node argumentValues[] = {TextNode(command), TextNode(utf8), TextNode(flags),
                                 mpv_node{.u = {.list = &options}, .format = MPV_FORMAT_NODE_MAP}};
    mpv_node_list arguments{.num = 4, .values = argumentValues, .keys = argumentNames};
    mpv_node loadfile{.u = {.list = &arguments}, .format = MPV_FORMAT_NODE_MAP};
    mpv_command_node_async(engine.handle.get(), 0, &loadfile);
    engine.streamHadVideo = false;
    engine.openingWatch.Start();
}

void MpvPlayer::StopEngine(EngineInstance& engine)
{
    const char* stop[] = {names::kStop, nullptr};
    mpv_command_async(engine.handle.get(), 0, stop);
}

void MpvPlayer::PrepareUrl(const QString& url)
{
    PrepareUrlWithHeaders(url, {});
}

void MpvPlayer::PrepareUrlWithHeaders(const QString& url, const StreamRequestHeaders& headers)
{
    const StreamRequestHeaders usable = UsableHeaders(headers);
    if (!StandbyHolds(url, usable))
        ReleaseStandby();
    // Nothing to prepare for the channel playing. The playlists are fetched
    // for an HLS address whose variant is not known yet; any other channel
    // is only opened ahead, where it can be.
    const bool other = !url.isEmpty() && (url != m_shown->url || usable != m_shown->headers);
    const bool checkPlaylists = other && !m_targets.Knows(url) && IsHlsAddress(QUrl(url));
    const bool worthPreparing = checkPlaylists || (other && CanOpenAhead());
    if (m_preparation == nullptr) {
        if (!worthPreparing)
            return;
        m_preparation = std::make_unique<ChannelPreparation>(Network(), m_trust.SslConfiguration(),
                                                             m_options.preparation);
        connect(m_preparation.get(), &ChannelPreparation::ready, this, &MpvPlayer::OpenSelectedAhead);
    }
    m_preparation->Select(worthPreparing ? url : QString(), worthPreparing ? usable : StreamRequestHeaders{},
                          checkPlaylists);
}

std::optional<bool> MpvPlayer::ReadEngineFlag(bool standby, const char* name) const
{
    const EngineInstance* engine = standby ? m_standby.get() : m_shown.get();
    int flag = 0;
    if (engine == nullptr || mpv_get_property(engine->handle.get(), name, MPV_FORMAT_FLAG, &flag) < 0)
        return std::nullopt;
    return flag != 0;
}

QNetworkAccessManager& MpvPlayer::Network()
{
    if (m_network == nullptr)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

void MpvPlayer::FollowCheck(std::unique_ptr<HlsPlaylistCheck> check)
{
    // Meanwhile the channel before falls silent.
    StopEngine(*m_shown);
    m_playlistCheck = std::move(check);
    connect(m_playlistCheck.get(), &HlsPlaylistCheck::finished, this, &MpvPlayer::OnPlaylistChecked);
}

void MpvPlayer::OnPlaylistChecked(HlsPlaylistCheck::Outcome outcome)
{
    // The check goes when this returns; read what is needed of it first.
    const std::unique_ptr<HlsPlaylistCheck> check = std::move(m_playlistCheck);
    if (check->address() != m_shown->url || status().state == StreamState::Failed)
        return;
    switch (outcome) {
    case HlsPlaylistCheck::Outcome::Passed:
        m_targets.Remember(m_shown->url, check->target());
        Load(*m_shown, check->target().url);
        return;
    case HlsPlaylistCheck::Outcome::TooLarge:
        Apply(m_shown->session.PlaylistTooLarge());
        return;
    case HlsPlaylistCheck::Outcome::Failed:
        // No answer, or an error: the engine, asked the same, says which.
        Load(*m_shown, check->target().url);
        return;
    }
}

void MpvPlayer::Close()
{
    Stop();
    m_shown->url.clear();
    m_shown->headers = {};
    Apply(m_shown->session.Close());
}

void MpvPlayer::TogglePaused()
{
    SetPaused(m_shown->session.IsStreamRunning() && !m_shown->session.paused());
}

void MpvPlayer::SetPaused(bool paused)
{
    // Resuming a stopped, failed or ended channel opens it again.
    if (!paused && !m_shown->session.IsStreamRunning()) {
        if (!m_shown->url.isEmpty())
            SetUrlWithHeaders(m_shown->url, m_shown->headers);
        else if (m_startRequest)
            m_startRequest();
        return;
    }
    SetFlag(names::kPause, paused);
}

// Read when asked, about once a second while the stream information is shown:
// none of these waits on the network, the engine answers from what it holds.
StreamDetails MpvPlayer::streamDetails() const
{
    StreamDetails details;
    if (!m_shown->session.IsStreamRunning())
        return details;
    mpv_handle* mpv = m_shown->handle.get();
    const auto real = [mpv](const char* name, double unknown) {
        double value = 0;
        return mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &value) >= 0 ? value : unknown;
    };
    const auto integer = [mpv](const char* name) -> std::optional<std::int64_t> {
        std::int64_t value = 0;
        if (mpv_get_property(mpv, name, MPV_FORMAT_INT64, &value) < 0)
            return std::nullopt;
        return value;
    };
    const auto text = [mpv](const char* name) {
        char* value = mpv_get_property_string(mpv, name);
        const QString converted = QString::fromUtf8(value);
        mpv_free(value);
        return converted;
    };
    details.pictureSize = m_shown->videoSize;
    // The container's rate where it states one; MPEG-TS often does not, and
    // then the rate the frames come at.
    details.framesPerSecond = real(names::kFramesPerSecond, real(names::kEstimatedFramesPerSecond, -1));
    details.videoCodec = text(names::kVideoFormat);
    details.audioCodec = text(names::kAudioCodecName);
    // Without a sound device no sound is decoded; the stream still says what
    // its sound is.
    if (details.audioCodec.isEmpty()) {
        const std::vector<AudioTrack> tracks = audioTracks();
        const auto shown = std::find_if(tracks.begin(), tracks.end(), [](const AudioTrack& track) { return track.selected; });
        if (shown != tracks.end() || !tracks.empty())
            details.audioCodec = (shown != tracks.end() ? *shown : tracks.front()).codec;
    }
    const std::optional<std::int64_t> videoBits = integer(names::kVideoBitrate);
    const std::optional<std::int64_t> audioBits = integer(names::kAudioBitrate);
    if (videoBits || audioBits)
        details.bitsPerSecond = videoBits.value_or(0) + audioBits.value_or(0);
    const PlayTarget target = m_targets.TargetOf(m_shown->url);
    details.variant = target.variant;
    details.variants = target.variants;
    details.secondsBuffered = real(names::kCacheDuration, -1);
    const std::optional<std::int64_t> outputDropped = integer(names::kFramesDropped);
    const std::optional<std::int64_t> decoderDropped = integer(names::kDecoderFramesDropped);
    if (outputDropped || decoderDropped)
        details.framesDropped = outputDropped.value_or(0) + decoderDropped.value_or(0);
    return details;
}

std::vector<AudioTrack> MpvPlayer::audioTracks() const
{
    std::vector<AudioTrack> tracks;
    if (!m_shown->session.IsStreamRunning())
        return tracks;
    mpv_node list{};
    if (mpv_get_property(m_shown->handle.get(), names::kTrackList, MPV_FORMAT_NODE, &list) < 0)
        return tracks;
    if (list.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < list.u.list->num; ++i) {
            const mpv_node& entry = list.u.list->values[i];
            if (entry.format != MPV_FORMAT_NODE_MAP)
                continue;
            AudioTrack track;
            bool isAudio = false;
            for (int field = 0; field < entry.u.list->num; ++field) {
                const std::string_view key = entry.u.list->keys[field];
                const mpv_node& value = entry.u.list->values[field];
                if (key == "type" && value.format == MPV_FORMAT_STRING)
                    isAudio = std::string_view(value.u.string) == "audio";
                else if (key == "id" && value.format == MPV_FORMAT_INT64)
                    track.id = static_cast<int>(value.u.int64);
                else if (key == "lang" && value.format == MPV_FORMAT_STRING)
                    track.language = QString::fromUtf8(value.u.string);
                else if (key == "title" && value.format == MPV_FORMAT_STRING)
                    track.title = QString::fromUtf8(value.u.string);
                else if (key == "codec" && value.format == MPV_FORMAT_STRING)
                    track.codec = QString::fromUtf8(value.u.string);
                else if (key == "selected" && value.format == MPV_FORMAT_FLAG)
                    track.selected = value.u.flag != 0;
            }
            if (isAudio && track.id > 0)
                tracks.push_back(track);
        }
    }
    mpv_free_node_contents(&list);
    return tracks;
}

void MpvPlayer::SelectAudioTrack(int id)
{
    const std::vector<AudioTrack> tracks = audioTracks();
    if (std::none_of(tracks.begin(), tracks.end(), [id](const AudioTrack& track) { return track.id == id; }))
        return;
    std::int64_t value = id;
    mpv_set_property_async(m_shown->handle.get(), 0, names::kAudioTrack, MPV_FORMAT_INT64, &value);
}

void MpvPlayer::NotifyChange()
{
    if (m_changeListener)
        m_changeListener();
}

void MpvPlayer::ShowStatus()
{
    const StreamState state = status().state;
    if (m_keepAwake != nullptr)
        m_keepAwake->SetWanted(state == StreamState::Playing || state == StreamState::Buffering);
    m_bar->ShowStatus(status());
    m_bar->ShowPlaying(state == StreamState::Playing || state == StreamState::Buffering ||
                       state == StreamState::Connecting);
    emit statusChanged(status());
    NotifyChange();
}

}  // namespace vantelo
