// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the session bus: the desktop's media widget and media
// keys see the channel playing and drive the program as its own keys do.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "gui/app/main_window.h"
#include "player/media_player_bus.h"

namespace vantelo {
namespace {

// Media widgets show the picture large; drawn from the SVG at this size, not
// scaled up from a row's.
constexpr int kArtPixels = 256;

// The media widget shows a picture from a file: the channel's picture is
// written once per image into the user's cache folder.
QString ChannelArtUrl(const CChannelDlg& channels, int image)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                           QStringLiteral("/channel-pictures");
    // Named by size too: files of an older, smaller size are not taken for these.
    const QString path = folder + QStringLiteral("/%1-%2.png").arg(image).arg(kArtPixels);
    if (!QFileInfo::exists(path)) {
        const QPixmap picture = channels.ChannelArt(image, kArtPixels);
        if (picture.isNull() || !QDir().mkpath(folder) || !picture.save(path, "PNG"))
            return {};
    }
    return QUrl::fromLocalFile(path).toString();
}

}  // namespace

void CLuvaneDlg::PublishOnSessionBus()
{
    MediaPlayerActions actions;
    actions.raise = [this] { BringToFront(); };
    actions.quit = [this] { close(); };
    actions.next = [this] { Guarded([this] { m_television->PlayNeighbourChannel(+1); }); };
    actions.previous = [this] { Guarded([this] { m_television->PlayNeighbourChannel(-1); }); };
    actions.play = [this] { m_television->SetPaused(false); };
    actions.pause = [this] { m_television->SetPaused(true); };
    actions.playPause = [this] { m_television->TogglePaused(); };
    actions.stop = [this] { Guarded([this] { OnCommand(ID_STOP); }); };
    actions.setVolume = [this](int volume) {
        Guarded([this, volume] { m_television->ChangeVolume(volume - m_player->GetVolume()); });
    };
    actions.openUri = [this](const QString& uri) { Guarded([this, &uri] { OpenThing(uri); }); };
    m_mediaBus = MediaPlayerBus::Publish(std::move(actions));
    UpdateSessionBus();
}

void CLuvaneDlg::UpdateSessionBus()
{
    if (!m_mediaBus || m_channelDlg == nullptr)
        return;
    MediaPlayerState state;
    state.state = m_transport != nullptr ? m_transport->status().state : StreamState::Idle;
    state.volume = m_player->GetVolume();
    state.canZap = m_channelDlg->CanPlayNeighbour();
    const ChannelCode code = m_channelDlg->currentCode();
    state.hasChannel = code != 0;
    state.canPlay = state.hasChannel || m_channelMemory.LastChannel() != 0;
    if (state.hasChannel) {
        state.channelCode = code;
        state.title = m_channelDlg->currentName();
        state.description = ChannelText(m_channelDescriptions, code);
        // An own channel is described by the playlist it comes from.
        if (const OwnPlaylist* playlist = m_ownPlaylists->channels().PlaylistOf(code))
            state.description = playlist->opened.title;
        // Written once per picture; the state is compared before anything is sent.
        state.artUrl = ChannelArtUrl(*m_channelDlg, m_channelDlg->currentIcon());
    }
    m_mediaBus->Update(state);
}

}  // namespace vantelo
