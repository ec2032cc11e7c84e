// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/television.h"

#include <algorithm>

#include <QMainWindow>
#include <QWheelEvent>

#include "core/app/channel_memory.h"
#include "core/lang/player_section.h"
#include "core/lang/stream_info_section.h"
#include "core/platform/event_guard.h"
#include "gui/app/channel_overlay.h"
#include "gui/app/full_screen_watch.h"
#include "gui/app/stream_info_panel.h"
#include "gui/browser/channel_search_window.h"
#include "gui/browser/channel_window.h"

namespace vantelo {
namespace {

constexpr int kStreamInfoEveryMs = 1000;

// A track by what the stream calls it, else by its place.
QString TrackName(const AudioTrack& track, int number, int count, const NamedTexts& texts)
{
    if (!track.title.isEmpty())
        return track.title;
    if (!track.language.isEmpty())
        return track.language;
    return TextIn(texts, StreamInfoText::AudioTrackNumber)
        .replace(QStringLiteral("{number}"), QString::number(number))
        .replace(QStringLiteral("{count}"), QString::number(count));
}

bool StreamRuns(StreamState state)
{
    return state == StreamState::Playing || state == StreamState::Paused || state == StreamState::Buffering;
}

}  // namespace

Television::Television(TelevisionWiring wiring) : m_wiring(std::move(wiring))
{
    if (m_wiring.transport != nullptr) {
        m_wiring.transport->SetChangeListener([this] { OnPlayerChanged(); });
        m_wiring.transport->SetStartRequest([this] { Guarded([this] { PlayLastChannel(); }); });
    }

    m_searchWindow = new ChannelSearchWindow(m_wiring.window);
    m_searchWindow->SetCatalogue(*m_wiring.channelNames, *m_wiring.texts, m_wiring.ownChannels);
    // Channels the last check found not answering come after all the others.
    m_searchWindow->SetRankDown(
        [checks = m_wiring.streamCheck](ChannelCode code) { return checks->KnownNotToAnswer(code); });
    connect(m_searchWindow, &ChannelSearchWindow::channelChosen, this,
            [this](ChannelCode code) { Guarded([this, code] { m_wiring.channels->PlayFromCatalogue(code); }); });
    connect(m_searchWindow, &ChannelSearchWindow::channelSelected, this,
            [this](ChannelCode code) { Guarded([this, code] { m_wiring.channels->PrepareChannel(code); }); });

    m_picture = m_wiring.player->widget();
    m_picture->installEventFilter(this);
    m_overlay = new ChannelOverlay(m_wiring.pictureArea);
    m_fullScreenWatch = new FullScreenWatch(*m_wiring.window, m_wiring.transport, [this] { FlashOverlay(); });
    m_streamInfo = new StreamInfoPanel(m_wiring.pictureArea);
    m_streamInfoUpdate.setInterval(kStreamInfoEveryMs);
    connect(&m_streamInfoUpdate, &QTimer::timeout, this, &Television::ShowStreamInformation);
}

Television::~Television()
{
    // Goes before the player: it must no longer call back into this, nor be
    // asked about its picture meanwhile.
    if (m_wiring.transport != nullptr) {
        m_wiring.transport->SetChangeListener({});
        m_wiring.transport->SetStartRequest({});
    }
    m_picture->removeEventFilter(this);
}

void Television::Guarded(const std::function<void()>& handler) { RunGuarded(*m_wiring.prompter, handler); }

void Television::Changed()
{
    if (m_wiring.onChange)
        m_wiring.onChange();
}

void Television::PlayNeighbourChannel(int step) { m_wiring.channels->PlayNeighbour(step); }

void Television::ChangeVolume(int delta)
{
    m_wiring.player->SetVolume(std::clamp(m_wiring.player->GetVolume() + delta, 0, 100));
    Changed();
}

void Television::TogglePaused()
{
    if (m_wiring.transport != nullptr)
        m_wiring.transport->TogglePaused();
}

void Television::SetPaused(bool paused)
{
    if (m_wiring.transport != nullptr)
        m_wiring.transport->SetPaused(paused);
}

void Television::ToggleFullScreen() { m_wiring.player->SetFullScreen(!m_wiring.window->isFullScreen()); }

void Television::LeaveFullScreen()
{
    if (m_wiring.window->isFullScreen())
        m_wiring.player->SetFullScreen(false);
}

void Television::OpenSearch(const QString& query) { m_searchWindow->Open(query); }

// The start itself plays nothing; play before any channel has played brings
// back the one the last run ended on, as if chosen in the catalogue.
void Television::PlayLastChannel()
{
    if (m_wiring.memory == nullptr || m_wiring.channels->currentCode() != 0)
        return;
    if (const ChannelCode last = m_wiring.memory->LastChannel(); last != 0)
        m_wiring.channels->PlayFromCatalogue(last);
}

void Television::ToggleStreamInformation()
{
    if (m_streamInfoUpdate.isActive()) {
        m_streamInfoUpdate.stop();
        m_streamInfo->Withdraw();
        return;
    }
    m_streamInfoUpdate.start();
    ShowStreamInformation();
}

void Television::ShowStreamInformation()
{
    // Not over another program's windows while ours is away.
    if (m_wiring.transport == nullptr || !m_wiring.window->isVisible() || m_wiring.window->isMinimized()) {
        m_streamInfo->Withdraw();
        return;
    }
    const NamedTexts texts = m_wiring.texts->named(kStreamInfoSection);
    m_streamInfo->Show(TextIn(texts, StreamInfoText::Title),
                       StreamInfoRows(m_wiring.transport->streamDetails(), texts));
}

void Television::NextAudioTrack()
{
    if (m_wiring.transport == nullptr || !StreamRuns(m_wiring.transport->status().state))
        return;
    const NamedTexts texts = m_wiring.texts->named(kStreamInfoSection);
    const std::vector<AudioTrack> tracks = m_wiring.transport->audioTracks();
    const int count = static_cast<int>(tracks.size());
    QString said;
    if (count == 0) {
        said = TextIn(texts, StreamInfoText::NoAudioTrack);
    } else if (count == 1) {
        said = TextIn(texts, StreamInfoText::OneAudioTrack);
    } else {
        const auto selected =
            std::find_if(tracks.begin(), tracks.end(), [](const AudioTrack& track) { return track.selected; });
        const int next = selected == tracks.end() ? 0 : static_cast<int>(selected - tracks.begin() + 1) % count;
        const AudioTrack& chosen = tracks[static_cast<std::size_t>(next)];
        m_wiring.transport->SelectAudioTrack(chosen.id);
        if (m_wiring.memory != nullptr && m_wiring.channels->currentCode() != 0)
            m_wiring.memory->RememberAudioTrack(m_wiring.channels->currentCode(), chosen.id);
        m_audioTrackToApply.reset();
        said = TextIn(texts, StreamInfoText::AudioTrack)
                   .replace(QStringLiteral("{track}"), TrackName(chosen, next + 1, count, texts));
    }
    m_overlay->Flash(m_wiring.channels->currentName(), said);
}

void Television::ApplyRememberedAudioTrack()
{
    if (!m_audioTrackToApply || m_wiring.transport->status().state != StreamState::Playing)
        return;
    const int wanted = *m_audioTrackToApply;
    m_audioTrackToApply.reset();
    // A track the stream no longer has is left alone: the stream's own choice plays.
    for (const AudioTrack& track : m_wiring.transport->audioTracks()) {
        if (track.id == wanted && !track.selected)
            m_wiring.transport->SelectAudioTrack(wanted);
    }
}

QString Television::StatusLine() const
{
    return m_wiring.transport != nullptr
               ? StatusText(m_wiring.transport->status(), m_wiring.texts->named(kPlayerSection))
               : QString();
}

void Television::FlashOverlay()
{
    if (!m_wiring.window->isFullScreen())
        return;
    // Before the first channel there is nothing to say: no empty box.
    const QString name = m_wiring.channels->currentName();
    const QString status = StatusLine();
    if (name.isEmpty() && status.isEmpty())
        return;
    m_overlay->Flash(name, status);
}

void Television::OnChannelPlayed()
{
    m_audioTrackToApply = m_wiring.memory != nullptr
                              ? m_wiring.memory->AudioTrackOf(m_wiring.channels->currentCode())
                              : std::nullopt;
    FlashOverlay();
    Changed();
}

void Television::OnPlayerChanged()
{
    // A failure in full screen must not be a silent black screen: it brings
    // the overlay back; other changes only update it while it is shown.
    const StreamState state = m_wiring.transport->status().state;
    const bool nowFailed = state == StreamState::Failed && m_shownState != StreamState::Failed;
    m_shownState = state;
    ApplyRememberedAudioTrack();
    if (nowFailed)
        FlashOverlay();
    else if (m_overlay->isVisible())
        m_overlay->UpdateStatus(StatusLine());
    Changed();
}

void Television::OnFullScreenChanged(bool fullScreen)
{
    m_fullScreenWatch->SetActive(fullScreen);
    // What stood over the picture is placed for the picture as it is now.
    m_overlay->Withdraw();
    if (m_streamInfoUpdate.isActive())
        ShowStreamInformation();
    QWidget* channels = m_wiring.channels;
    if (fullScreen && channels->isVisible()) {
        channels->hide();
        m_channelsAwayForFullScreen = true;
    }
    if (!fullScreen) {
        if (m_channelsAwayForFullScreen)
            channels->show();
        m_channelsAwayForFullScreen = false;
    }
}

void Television::RefreshTexts()
{
    m_searchWindow->SetCatalogue(*m_wiring.channelNames, *m_wiring.texts, m_wiring.ownChannels);
}

void Television::Withdraw()
{
    m_searchWindow->hide();
    m_overlay->Withdraw();
    m_streamInfoUpdate.stop();
    m_streamInfo->Withdraw();
}

bool Television::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the picture sets the volume, five steps a notch.
    if (event->type() == QEvent::Wheel && watched == m_picture) {
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        if (notches != 0)
            Guarded([this, notches] { ChangeVolume(5 * notches); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantelo
