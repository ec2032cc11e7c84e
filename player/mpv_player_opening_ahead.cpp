// SPDX-License-Identifier: GPL-3.0-or-later
// MpvPlayer: a selected channel opened ahead by the standby engine instance,
// and the swap that shows it when it is chosen.
#include <mpv/client.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include <QUrl>

#include "core/platform/hls_playlist.h"
#include "player/mpv_names.h"
#include "player/mpv_player.h"
#include "player/mpv_video_surface.h"
#include "player/mpv_video_widget.h"

namespace vantelo {
namespace {

namespace names = mpv_names;

constexpr double kKeptAfterJumpSeconds = 1.0;

// Whether the stream the engine opened ahead is live. Opened ahead, every
// stream counts as seekable in what the engine keeps; one that is so only
// there is live when it is an HLS playlist (a finished one can be seeked in
// by itself) or has no length (an endless download).
bool IsLive(mpv_handle* mpv, bool hls)
{
    int onlyInWhatIsKept = 0;
    if (mpv_get_property(mpv, "partially-seekable", MPV_FORMAT_FLAG, &onlyInWhatIsKept) < 0 || onlyInWhatIsKept == 0)
        return false;
    std::int64_t size = 0;
    return hls || mpv_get_property(mpv, "file-size", MPV_FORMAT_INT64, &size) < 0;
}

// The end of the last part of the stream the engine keeps and can seek in.
std::optional<double> NewestKeptPosition(mpv_handle* mpv)
{
    mpv_node state{};
    if (mpv_get_property(mpv, "demuxer-cache-state", MPV_FORMAT_NODE, &state) < 0)
        return std::nullopt;
    std::optional<double> newest;
    const auto field = [](const mpv_node& map, std::string_view key) -> const mpv_node* {
        if (map.format != MPV_FORMAT_NODE_MAP)
            return nullptr;
        for (int i = 0; i < map.u.list->num; ++i) {
            if (key == map.u.list->keys[i])
                return &map.u.list->values[i];
        }
        return nullptr;
    };
    const mpv_node* ranges = field(state, "seekable-ranges");
    if (ranges != nullptr && ranges->format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < ranges->u.list->num; ++i) {
            const mpv_node* end = field(ranges->u.list->values[i], "end");
            if (end != nullptr && end->format == MPV_FORMAT_DOUBLE)
                newest = std::max(newest.value_or(end->u.double_), end->u.double_);
        }
    }
    mpv_free_node_contents(&state);
    return newest;
}

}  // namespace

bool MpvPlayer::CanOpenAhead() const
{
    // Beside a channel playing, with a picture to show it in, and never on a
    // machine short of memory.
    return m_video != nullptr && m_video->hasRenderContext() && !m_videoUnavailable &&
           m_shown->session.IsStreamRunning() && !m_options.shortOfMemory();
}

bool MpvPlayer::EnsureStandby()
{
    if (m_standby == nullptr) {
        mpv_handle* handle = CreateHandle(m_options, m_trust);
        if (handle == nullptr)
            return false;
        m_standby = MakeInstance(handle);
        mpv_set_wakeup_callback(handle, &MpvPlayer::OnWakeup, m_standby.get());
    }
    // Without a render context of its own the engine would open the channel
    // without its picture.
    return m_video->surface()->AddEngine(m_standby->handle.get());
}

void MpvPlayer::OpenSelectedAhead()
{
    const QString url = m_preparation->address();
    if (url.isEmpty() || StandbyHolds(url, m_preparation->headers()) || !CanOpenAhead() || !EnsureStandby())
        return;
    EngineInstance& standby = *m_standby;
    standby.url = url;
    standby.headers = m_preparation->headers();
    m_standbyTarget.reset();
    // What the engine is handed, as a play would: the variant known or just
    // checked, the address that failed its check (the engine names why), or
    // the address itself.
    QString engineUrl = url;
    const HlsPlaylistCheck* check = m_preparation->check();
    const std::optional<HlsPlaylistCheck::Outcome> outcome =
        check != nullptr ? check->outcome() : std::optional<HlsPlaylistCheck::Outcome>();
    if (m_targets.Knows(url)) {
        engineUrl = m_targets.TargetOf(url).url;
    } else if (outcome == HlsPlaylistCheck::Outcome::Passed) {
        m_standbyTarget = check->target();
        engineUrl = check->target().url;
    } else if (outcome == HlsPlaylistCheck::Outcome::Failed) {
        engineUrl = check->target().url;
    }
    Apply(standby, standby.session.Open(StreamSession::Clock::now()));
    m_standbyUnchosen.start();
    m_memoryLook.start();
    if (outcome == HlsPlaylistCheck::Outcome::TooLarge) {
        Apply(standby, standby.session.PlaylistTooLarge());
        return;
    }
    // Never heard, and still until it is chosen.
    SetEngineFlag(standby, names::kMute, true);
    SetEngineFlag(standby, names::kPause, true);
    Load(standby, engineUrl, true);
}

bool MpvPlayer::StandbyHolds(const QString& url, const StreamRequestHeaders& usable) const
{
    return m_standby != nullptr && !url.isEmpty() && m_standby->url == url && m_standby->headers == usable;
}

void MpvPlayer::ShowStandby()
{
    m_standbyUnchosen.stop();
    m_memoryLook.stop();
    m_playlistCheck.reset();
    m_preparedCheck.reset();
    m_loadWaitsForRenderContext = false;
    if (m_standbyTarget)
        m_targets.Remember(m_standby->url, *std::exchange(m_standbyTarget, std::nullopt));
    std::swap(m_shown, m_standby);
    EngineInstance& shown = *m_shown;
    // Heard as the viewer set it, and running.
    SetEngineFlag(shown, names::kMute, m_muted);
    double volume = m_volume;
    mpv_set_property_async(shown.handle.get(), 0, names::kVolume, MPV_FORMAT_DOUBLE, &volume);
    SetEngineFlag(shown, names::kPause, false);
    m_video->surface()->ShowEngine(shown.handle.get());
    JumpToLiveEdge();
    // The channel before falls silent at once.
    LetGo(*m_standby);
    Apply(shown, shown.session.Shown());
}

void MpvPlayer::ReleaseStandby()
{
    m_standbyUnchosen.stop();
    m_memoryLook.stop();
    m_standbyTarget.reset();
    if (m_standby != nullptr && !m_standby->url.isEmpty())
        LetGo(*m_standby);
}

void MpvPlayer::LetGo(EngineInstance& standby)
{
    SetEngineFlag(standby, names::kMute, true);
    standby.url.clear();
    standby.headers = {};
    Apply(standby, standby.session.Stop());
    standby.openingWatch.Stop();
}

void MpvPlayer::JumpToLiveEdge()
{
    // A live stream opened ahead kept reading while it waited; the viewer
    // wants it as it is now, so it starts from the newest keyframe at least
    // kKeptAfterJumpSeconds before the end of what it holds: near the live
    // edge, with enough kept not to wait for the segment still coming in.
    // A stream with an end starts where it is.
    if (!m_shown->session.sawFirstPicture() || !IsLive(m_shown->handle.get(), IsHlsAddress(QUrl(m_shown->url))))
        return;
    const std::optional<double> newest = NewestKeptPosition(m_shown->handle.get());
    if (!newest || *newest - kKeptAfterJumpSeconds <= m_shown->timePosition)
        return;
    const QByteArray target = QByteArray::number(*newest - kKeptAfterJumpSeconds, 'f', 3);
    const char* seek[] = {"seek", target.constData(), "absolute+keyframes", nullptr};
    mpv_command_async(m_shown->handle.get(), 0, seek);
}

}  // namespace vantelo
