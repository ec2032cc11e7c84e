// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mpv_player.h"

#include <mpv/client.h>

#include <algorithm>

#include <QFile>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QThread>
#include <QVBoxLayout>

#include "player/hardware_decoding.h"
#include "player/heap_memory.h"
#include "player/hls_variant_choice.h"
#include "player/keep_screen_awake.h"
#include "player/mpv_names.h"
#include "player/mpv_video_surface.h"
#include "player/mpv_video_widget.h"
#include "player/player_control_bar.h"
#include "player/playlist_fetch.h"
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

constexpr int kNetworkTimeoutSeconds = 7;
constexpr int kMaxRememberedAddresses = 1024;
constexpr int kReturnFreedMemoryAfterMs = 3000;
// A remembered variant that failed is given up for the channel's own address
// only while there is time left for that to show a picture.
constexpr int kMinRetryMs = 2000;

struct Option {
    const char* name;
    const char* value;
};

// Options chosen for live television: start fast, change channel fast, and
// never wait on a dead stream for long.
constexpr Option kLiveStreamOptions[] = {
    // Addresses are plain media; the external downloader hook would only add
    // a process start to every failed channel.
    {"ytdl", "no"},
    // With the cache on, stopping a live HLS stream takes ~200 ms; without it,
    // 2-3 ms, which is most of a channel change.
    {"cache", "no"},
    // One request less per HLS segment.
    {"demuxer-lavf-o", "http_multiple=0"},
    // Probing MPEG-TS for stream details costs extra reads before the first
    // frame; the decoders find out the rest themselves.
    {"demuxer-lavf-probe-info", "nostreams"},
    {"demuxer-lavf-analyzeduration", "0.5"},
    // Without it the render call on the GUI thread takes ~30 ms per frame and
    // the windows stutter while video plays.
    {"video-timing-offset", "0"},
    // A server that accepts the connection and sends nothing fails by itself,
    // before our own first-picture deadline.
    {"network-timeout", "7"},  // kNetworkTimeoutSeconds
    // The windows own the keyboard and the mouse.
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"input-cursor", "no"},
    {"osc", "no"},
    // Nor do the engine's built-in scripts have any use here: each would start
    // its own interpreter thread and wake on every event.
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"idle", "yes"},
    {"keep-open", "no"},
    {"audio-client-name", "Vantelo"},
};

}  // namespace

void MpvPlayer::MpvHandleDeleter::operator()(mpv_handle* handle) const
{
    mpv_terminate_destroy(handle);
}

std::unique_ptr<MpvPlayer> MpvPlayer::Create(const MpvPlayerOptions& options, QWidget* parent)
{
    mpv_handle* handle = mpv_create();
    if (handle == nullptr)
        return nullptr;
    for (const Option& option : kLiveStreamOptions)
        mpv_set_option_string(handle, option.name, option.value);
    const QByteArray hardwareDecoding = ChooseHardwareDecoding().toUtf8();
    mpv_set_option_string(handle, names::kHardwareDecoding, hardwareDecoding.constData());
    // Without a decoder to hand frames over from, the picture needs no way of
    // taking them either: probing for one only prints that CUDA is missing.
    if (hardwareDecoding == "no")
        mpv_set_option_string(handle, names::kHardwareDecodingInterop, "no");
    // One decoding thread per core. The decoder's own choice is one more than
    // that, and every thread holds pictures of its own: 4 MiB of a 720p
    // channel on two cores, for no picture more a second.
    const QByteArray decodingThreads = QByteArray::number(std::max(1, QThread::idealThreadCount()));
    mpv_set_option_string(handle, names::kDecodingThreads, decodingThreads.constData());
    // The engine's default is to take any certificate: anyone between the
    // viewer and the server could put a stream of their own under a channel's
    // name. It verifies every request of a stream (playlists, segments,
    // redirects) against the same certificates as the player's own requests.
    StreamTrust trust(CurrentTrustStore());
    mpv_set_option_string(handle, names::kTlsVerify, "yes");
    mpv_set_option_string(handle, names::kTlsCaFile, QFile::encodeName(trust.EngineCaFile()).constData());
    mpv_set_option_string(handle, "vo", options.headless ? "null" : "libmpv");
    if (!options.audioDevice.isEmpty())
        mpv_set_option_string(handle, "audio-device", options.audioDevice.toUtf8().constData());
    else if (options.headless)
        mpv_set_option_string(handle, "ao", "null");
    if (mpv_initialize(handle) < 0) {
        mpv_terminate_destroy(handle);
        return nullptr;
    }
    return std::unique_ptr<MpvPlayer>(new MpvPlayer(handle, std::move(trust), options, parent));
}

MpvPlayer::MpvPlayer(mpv_handle* handle, StreamTrust trust, const MpvPlayerOptions& options, QWidget* parent)
    : QWidget(parent), m_trust(std::move(trust)), m_mpv(handle), m_options(options)
{
    setObjectName(QStringLiteral("player"));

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
            mpv_set_property_string(m_mpv.get(), names::kVideoTrack, "no");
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
    m_firstFrameDeadline.setInterval(options.firstFrameDeadlineSeconds * 1000);
    connect(&m_firstFrameDeadline, &QTimer::timeout, this, &MpvPlayer::OnFirstFrameDeadline);
    m_stallDeadline.setSingleShot(true);
    m_stallDeadline.setInterval(options.stallDeadlineSeconds * 1000);
    connect(&m_stallDeadline, &QTimer::timeout, this, &MpvPlayer::OnStallDeadline);
    m_returnFreedMemory.setSingleShot(true);
    m_returnFreedMemory.setInterval(kReturnFreedMemoryAfterMs);
    connect(&m_returnFreedMemory, &QTimer::timeout, this, &ReturnFreeHeapPages);

    mpv_handle* mpv = m_mpv.get();
    mpv_request_log_messages(mpv, "warn");
    mpv_observe_property(mpv, kObservePause, names::kPause, MPV_FORMAT_FLAG);
    mpv_observe_property(mpv, kObserveMute, names::kMute, MPV_FORMAT_FLAG);
    mpv_observe_property(mpv, kObserveVolume, names::kVolume, MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv, kObservePausedForCache, names::kPausedForCache, MPV_FORMAT_FLAG);
    mpv_observe_property(mpv, kObserveCacheBufferingState, names::kCacheBufferingState, MPV_FORMAT_INT64);
    mpv_observe_property(mpv, kObserveTimePos, names::kTimePos, MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv, kObserveVideoWidth, names::kVideoWidth, MPV_FORMAT_INT64);
    mpv_observe_property(mpv, kObserveVideoHeight, names::kVideoHeight, MPV_FORMAT_INT64);
    mpv_set_wakeup_callback(mpv, &MpvPlayer::OnWakeup, this);
}

MpvPlayer::~MpvPlayer()
{
    mpv_set_wakeup_callback(m_mpv.get(), nullptr, nullptr);
    // Stop and let the stream end first: freeing the render context while
    // video runs costs a quarter of a second.
    const char* stop[] = {names::kStop, nullptr};
    mpv_command(m_mpv.get(), stop);
    if (m_status.state != StreamState::Idle) {
        for (int waited = 0; waited < 10; ++waited) {
            const mpv_event* event = mpv_wait_event(m_mpv.get(), 0.05);
            if (event->event_id == MPV_EVENT_END_FILE)
                break;
        }
    }
    if (m_video != nullptr)
        m_video->ReleaseRenderContext();
    m_mpv.reset();
}

// Runs on one of mpv's threads: only queue the draining on the GUI thread,
// once until it has run.
void MpvPlayer::OnWakeup(void* context)
{
    auto* player = static_cast<MpvPlayer*>(context);
    if (!player->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(player, &MpvPlayer::DrainEvents, Qt::QueuedConnection);
}

void MpvPlayer::DrainEvents()
{
    m_drainQueued = false;
    while (m_mpv) {
        const mpv_event* event = mpv_wait_event(m_mpv.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        HandleEvent(*event);
    }
    // mpv hands out log messages only after its other events, so the lines that
    // say why a stream failed are read after its end-of-file; name the reason
    // once everything queued has been read.
    if (m_pendingFailure) {
        m_playTarget.remove(m_url);
        if (RetryWithoutRememberedVariant()) {
            m_pendingFailure.reset();
            return;
        }
        // The engine names no time-out: a server that took the connection and
        // never answered shows as an address that could not be opened, once the
        // engine's network time-out has passed.
        const bool openingTimedOut = !m_fileLoaded && m_pendingFailure->code == MPV_ERROR_LOADING_FAILED &&
                                     m_sinceUrl.elapsed() >= (kNetworkTimeoutSeconds - 1) * 1000;
        FailStream(m_classifier.ReasonForError(m_pendingFailure->text, openingTimedOut));
        m_pendingFailure.reset();
    }
}

void MpvPlayer::HandleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_LOG_MESSAGE:
        m_classifier.NoteLogLine(QString::fromUtf8(static_cast<mpv_event_log_message*>(event.data)->text));
        // Said after the first picture is out, as the engine's messages come last.
        if (m_classifier.noSoundDevice() && !m_status.noSoundDevice) {
            m_status.noSoundDevice = true;
            if (m_status.state == StreamState::Playing)
                SetStatus(StreamState::Playing);
        }
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        HandlePropertyChange(*static_cast<mpv_event_property*>(event.data));
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // The first picture (or, for radio-like streams, sound) is out.
        m_sawFirstFrame = true;
        m_firstFrameDeadline.stop();
        if (m_video != nullptr)
            m_video->surface()->ShowPicture();
        SetStatus(m_paused ? StreamState::Paused : StreamState::Playing);
        break;
    case MPV_EVENT_FILE_LOADED:
        m_fileLoaded = true;
        break;
    case MPV_EVENT_END_FILE:
        HandleEndOfFile(event);
        break;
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

void MpvPlayer::HandlePropertyChange(const mpv_event_property& property)
{
    const bool hasValue = property.format != MPV_FORMAT_NONE && property.data != nullptr;
    const auto flag = [&] { return hasValue && *static_cast<int*>(property.data) != 0; };
    const auto integer = [&] { return hasValue ? *static_cast<std::int64_t*>(property.data) : 0; };
    const auto real = [&] { return hasValue ? *static_cast<double*>(property.data) : 0.0; };

    const QByteArray name(property.name);
    if (name == names::kPause) {
        m_paused = flag();
        const bool streamRuns = m_status.state == StreamState::Connecting || m_status.state == StreamState::Buffering ||
                                m_status.state == StreamState::Playing || m_status.state == StreamState::Paused;
        m_bar->ShowPlaying(streamRuns && !m_paused);
        if (m_sawFirstFrame && (m_status.state == StreamState::Playing || m_status.state == StreamState::Paused))
            SetStatus(m_paused ? StreamState::Paused : StreamState::Playing);
    } else if (name == names::kMute) {
        m_muted = flag();
        m_bar->ShowMuted(m_muted);
        NotifyChange();
    } else if (name == names::kVolume) {
        m_volume = static_cast<int>(real() + 0.5);
        m_bar->ShowVolume(m_volume);
        NotifyChange();
    } else if (name == names::kPausedForCache) {
        m_pausedForCache = flag();
        // Only a stream that is playing can run dry; after its end the
        // property merely goes away.
        const bool running = m_status.state == StreamState::Playing || m_status.state == StreamState::Buffering;
        if (m_sawFirstFrame && running) {
            SetStatus(m_pausedForCache ? StreamState::Buffering : StreamState::Playing);
            if (m_pausedForCache)
                m_stallDeadline.start();
        }
        if (!m_pausedForCache)
            m_stallDeadline.stop();
    } else if (name == names::kCacheBufferingState) {
        const auto percent = static_cast<int>(integer());
        const bool waiting = m_status.state == StreamState::Connecting || m_status.state == StreamState::Buffering;
        if (waiting && percent < 100) {
            m_status.bufferingPercent = percent;
            SetStatus(StreamState::Buffering);
        }
    } else if (name == names::kTimePos) {
        m_timePosition = real();
    } else if (name == names::kVideoWidth) {
        m_videoSize.setWidth(static_cast<int>(integer()));
    } else if (name == names::kVideoHeight) {
        m_videoSize.setHeight(static_cast<int>(integer()));
    }
}

void MpvPlayer::HandleEndOfFile(const mpv_event& event)
{
    // Not at once: the next channel is usually starting right now.
    m_returnFreedMemory.start();
    const auto* end = static_cast<const mpv_event_end_file*>(event.data);
    switch (end->reason) {
    case MPV_END_FILE_REASON_ERROR:
        m_firstFrameDeadline.stop();
        m_stallDeadline.stop();
        // Without a sound device the engine plays the picture alone, and still
        // reports that as the error of a stream that then ends.
        if (end->error == MPV_ERROR_AO_INIT_FAILED && m_sawFirstFrame) {
            EndStream();
            break;
        }
        m_pendingFailure = EngineFailure{end->error, QString::fromUtf8(mpv_error_string(end->error))};
        break;
    case MPV_END_FILE_REASON_EOF:
        m_firstFrameDeadline.stop();
        m_stallDeadline.stop();
        if (m_sawFirstFrame)
            EndStream();
        else
            m_pendingFailure = EngineFailure{0, QString()};  // nothing playable in it
        break;
    case MPV_END_FILE_REASON_STOP:
    case MPV_END_FILE_REASON_QUIT:
    case MPV_END_FILE_REASON_REDIRECT:
        // Our own stop or a channel change: the status already says what follows.
        break;
    }
}

// A live channel that ends has been cut off by its server.
void MpvPlayer::EndStream()
{
    if (m_status.state != StreamState::Failed)
        SetStatus(StreamState::Ended);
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
    int flag = value ? 1 : 0;
    mpv_set_property_async(m_mpv.get(), 0, name, MPV_FORMAT_FLAG, &flag);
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
    mpv_set_property_async(m_mpv.get(), 0, names::kVolume, MPV_FORMAT_DOUBLE, &value);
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
    m_playlistFetch.reset();
    m_firstFrameDeadline.stop();
    m_stallDeadline.stop();
    m_loadWaitsForRenderContext = false;
    const char* stop[] = {names::kStop, nullptr};
    mpv_command_async(m_mpv.get(), 0, stop);
    SetStatus(StreamState::Stopped);
}

void MpvPlayer::SetUrl(const QString& url)
{
    // A channel prepared while it was selected starts from what was fetched;
    // any other preparation is over.
    if (m_preparation != nullptr) {
        if (const std::optional<QString> prepared = m_preparation->Take(url))
            RememberPlayTarget(url, *prepared);
    }
    m_url = url;
    m_sinceUrl.start();
    m_pendingFailure.reset();
    m_classifier.Reset();
    m_sawFirstFrame = false;
    m_fileLoaded = false;
    m_status.noSoundDevice = false;
    m_stallDeadline.stop();
    m_firstFrameDeadline.start(m_options.firstFrameDeadlineSeconds * 1000);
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
    if (m_video != nullptr)
        m_video->surface()->ShowNothing();
    m_status.bufferingPercent = 0;
    SetStatus(StreamState::Connecting);
}

void MpvPlayer::LoadCurrentUrl()
{
    m_loadWaitsForRenderContext = false;
    const auto known = m_playTarget.constFind(m_url);
    m_playsRememberedVariant = known != m_playTarget.constEnd() && *known != m_url;
    if (known != m_playTarget.constEnd()) {
        Load(*known);
        return;
    }
    // Start the engine on the address at once; if it turns out to be an HLS
    // master playlist, switch to the chosen variant as soon as we know it.
    Load(m_url);
    ResolveHlsVariant();
}

void MpvPlayer::Load(const QString& url)
{
    const QByteArray utf8 = url.toUtf8();
    const char* command[] = {names::kLoadFile, utf8.constData(), "replace", nullptr};
    mpv_command_async(m_mpv.get(), 0, command);
}

bool MpvPlayer::IsHlsAddress(const QUrl& url)
{
    const bool http = url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https");
    return http && (url.path().endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive) ||
                    url.path().endsWith(QStringLiteral(".m3u"), Qt::CaseInsensitive));
}

void MpvPlayer::ResolveHlsVariant()
{
    m_playlistFetch.reset();
    const QUrl url(m_url);
    if (!IsHlsAddress(url))
        return;
    CheckPlaylist(url, PlaylistRole::ChannelAddress);
}

// Live servers often hand out variant addresses that expire. One that no
// longer answers is no reason to give up the channel: its own address is
// asked again, once, if there is time left for that.
bool MpvPlayer::RetryWithoutRememberedVariant()
{
    if (!m_playsRememberedVariant || m_sawFirstFrame)
        return false;
    m_playsRememberedVariant = false;
    const qint64 remainingMs = m_options.firstFrameDeadlineSeconds * 1000LL - m_sinceUrl.elapsed();
    if (remainingMs < kMinRetryMs)
        return false;
    m_classifier.Reset();
    m_fileLoaded = false;
    m_firstFrameDeadline.start(static_cast<int>(remainingMs));
    Load(m_url);
    ResolveHlsVariant();
    return true;
}

void MpvPlayer::PrepareUrl(const QString& url)
{
    // Nothing to fetch for the channel playing, one whose variant is known
    // already, or an address that is no HLS playlist.
    const bool worthPreparing =
        !url.isEmpty() && url != m_url && !m_playTarget.contains(url) && IsHlsAddress(QUrl(url));
    if (m_preparation == nullptr) {
        if (!worthPreparing)
            return;
        m_preparation = std::make_unique<ChannelPreparation>(Network(), m_trust.SslConfiguration(),
                                                             m_options.preparation);
    }
    m_preparation->Select(worthPreparing ? url : QString());
}

QNetworkAccessManager& MpvPlayer::Network()
{
    if (m_network == nullptr)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

void MpvPlayer::RememberPlayTarget(const QString& address, const QString& target)
{
    if (m_playTarget.size() >= kMaxRememberedAddresses)
        m_playTarget.clear();
    m_playTarget.insert(address, target);
}

void MpvPlayer::CheckPlaylist(const QUrl& url, PlaylistRole role)
{
    m_playlistFetch = std::make_unique<PlaylistFetch>(Network(), url, m_trust.SslConfiguration());
    const QString requested = m_url;
    connect(m_playlistFetch.get(), &PlaylistFetch::finished, this,
            [this, requested, role](PlaylistFetch::Outcome outcome) { OnPlaylistFetched(outcome, requested, role); });
}

void MpvPlayer::OnPlaylistFetched(PlaylistFetch::Outcome outcome, const QString& requested, PlaylistRole role)
{
    // The fetch goes when this returns; read what is needed of it first.
    const std::unique_ptr<PlaylistFetch> fetch = std::move(m_playlistFetch);
    if (requested != m_url || m_status.state == StreamState::Failed)
        return;
    if (outcome == PlaylistFetch::Outcome::TooLarge) {
        // The engine is reading the same playlist; stop it before it takes
        // more memory, or asks for thousands of variants.
        m_playTarget.remove(m_url);
        FailStream({.reason = FailureReason::PlaylistTooLarge});
        return;
    }
    // No answer, or an error: the engine, reading the same address, says why.
    // A variant's playlist is only checked, the engine plays it already.
    if (outcome == PlaylistFetch::Outcome::Failed || role == PlaylistRole::Variant)
        return;
    const std::optional<QUrl> variant = ChooseHlsVariant(fetch->body(), fetch->finalUrl());
    RememberPlayTarget(requested, variant ? variant->toString() : requested);
    // Too late: the engine found a picture on its own and carries on.
    if (!variant || m_sawFirstFrame)
        return;
    Load(variant->toString());
    CheckPlaylist(*variant, PlaylistRole::Variant);
}

void MpvPlayer::FailStream(const StreamFailure& failure)
{
    m_firstFrameDeadline.stop();
    m_stallDeadline.stop();
    const char* stop[] = {names::kStop, nullptr};
    mpv_command_async(m_mpv.get(), 0, stop);
    if (m_video != nullptr)
        m_video->surface()->ShowNothing();
    SetFailed(failure);
}

void MpvPlayer::Close()
{
    Stop();
    m_url.clear();
    SetStatus(StreamState::Idle);
}

void MpvPlayer::OnFirstFrameDeadline()
{
    if (m_sawFirstFrame)
        return;
    FailStream(m_classifier.ReasonForTimeout(m_options.firstFrameDeadlineSeconds));
}

void MpvPlayer::OnStallDeadline()
{
    if (!m_pausedForCache || m_status.state == StreamState::Failed)
        return;
    FailStream({.reason = FailureReason::Stalled, .seconds = m_options.stallDeadlineSeconds});
}

void MpvPlayer::TogglePaused()
{
    SetPaused(IsStreamRunning() && !m_paused);
}

void MpvPlayer::SetPaused(bool paused)
{
    if (!paused && !IsStreamRunning()) {
        if (!m_url.isEmpty())
            SetUrl(m_url);
        return;
    }
    SetFlag(names::kPause, paused);
}

bool MpvPlayer::IsStreamRunning() const
{
    return m_status.state != StreamState::Stopped && m_status.state != StreamState::Failed &&
           m_status.state != StreamState::Ended && m_status.state != StreamState::Idle;
}

void MpvPlayer::NotifyChange()
{
    if (m_changeListener)
        m_changeListener();
}

void MpvPlayer::SetFailed(const StreamFailure& failure)
{
    m_status.failure = failure;
    SetStatus(StreamState::Failed);
}

void MpvPlayer::SetStatus(StreamState state)
{
    m_status.state = state;
    if (m_keepAwake != nullptr)
        m_keepAwake->SetWanted(state == StreamState::Playing || state == StreamState::Buffering);
    m_bar->ShowStatus(m_status);
    m_bar->ShowPlaying(state == StreamState::Playing || state == StreamState::Buffering ||
                       state == StreamState::Connecting);
    emit statusChanged(m_status);
    NotifyChange();
}

}  // namespace vantelo
