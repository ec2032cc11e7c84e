// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <optional>

#include <QObject>
#include <QString>
#include <QTimer>

#include "core/catalogue/channel_lists.h"
#include "core/lang/language_texts.h"
#include "core/platform/prompter.h"
#include "core/playlists/own_channels.h"
#include "core/probe/stream_check_results.h"
#include "player/player_control.h"
#include "player/player_transport.h"

class QMainWindow;
class QWidget;

namespace vantelo {

class CChannelDlg;
class ChannelMemory;
class ChannelOverlay;
class ChannelSearchWindow;
class FullScreenWatch;
class StreamInfoPanel;

// What the main window and the channel window share with the television.
struct TelevisionWiring {
    QMainWindow* window = nullptr;       // the main window, which goes full screen
    QWidget* pictureArea = nullptr;      // where the overlay stands over the picture
    CChannelDlg* channels = nullptr;
    PlayerControl* player = nullptr;
    PlayerTransport* transport = nullptr;  // none when the player offers no more than the control
    const LanguageTexts* texts = nullptr;
    const ChannelLists* channelNames = nullptr;
    const OwnChannels* ownChannels = nullptr;  // searched beside the catalogue; may be nullptr
    const StreamCheckResults* streamCheck = nullptr;
    Prompter* prompter = nullptr;
    ChannelMemory* memory = nullptr;  // the last channel, each channel's sound track
    std::function<void()> onChange;  // the channel, its status or the volume changed
};

// The main window as a television, beside what its menus do: zapping through
// the list the channel came from, the volume by fives (also with the wheel over
// the picture), pause, full screen with the channel's name and status shown
// over the picture, the search window, the stream information, the sound
// tracks, and the last channel of the run before brought back by play. The
// keys (key_table.h) and the desktop's media controls drive it.
//
// GUI thread only. Made once the player and the channel window exist, and
// destroyed before them.
class Television final : public QObject {
public:
    explicit Television(TelevisionWiring wiring);
    ~Television() override;

    // Next (+1) or previous (-1) channel in the list the playing one came from.
    void PlayNeighbourChannel(int step);
    void ChangeVolume(int delta);
    void TogglePaused();
    // Resuming a stopped or failed channel opens it again.
    void SetPaused(bool paused);
    void ToggleFullScreen();
    void LeaveFullScreen();
    // The search window, with a first letter typed or empty.
    void OpenSearch(const QString& query = {});
    // The stream information over the picture, on or off.
    void ToggleStreamInformation();
    // The stream's next sound track, named over the picture, and kept for the
    // channel.
    void NextAudioTrack();

    // A channel has been handed to the player.
    void OnChannelPlayed();
    // The main window went into or out of full screen. Nothing of ours covers
    // the picture in full screen: the channel window is put away, and comes
    // back as it was when full screen ends.
    void OnFullScreenChanged(bool fullScreen);
    // After a language switch: the search window speaks the new language.
    void RefreshTexts();
    // The program is ending: nothing of the television stays on the screen.
    void Withdraw();

    ChannelSearchWindow* searchWindow() const { return m_searchWindow; }
    ChannelOverlay* overlay() const { return m_overlay; }
    StreamInfoPanel* streamInfoPanel() const { return m_streamInfo; }
    FullScreenWatch* fullScreenWatch() const { return m_fullScreenWatch; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnPlayerChanged();
    void PlayLastChannel();
    void ApplyRememberedAudioTrack();
    void ShowStreamInformation();
    void FlashOverlay();
    QString StatusLine() const;
    void Guarded(const std::function<void()>& handler);
    void Changed();

    TelevisionWiring m_wiring;
    QWidget* m_picture = nullptr;  // the player's widget, whose wheel sets the volume
    ChannelSearchWindow* m_searchWindow = nullptr;
    ChannelOverlay* m_overlay = nullptr;
    FullScreenWatch* m_fullScreenWatch = nullptr;
    StreamInfoPanel* m_streamInfo = nullptr;
    QTimer m_streamInfoUpdate;  // runs while the stream information is on
    // The sound track the channel played last time, until it can be chosen.
    std::optional<int> m_audioTrackToApply;
    StreamState m_shownState = StreamState::Idle;
    // The channel window was put away for full screen and comes back after it.
    bool m_channelsAwayForFullScreen = false;
};

}  // namespace vantelo
