// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QWidget>

#include "core/lang/named_texts.h"
#include "core/lang/player_section.h"
#include "player/stream_status.h"

class QSlider;
class QToolButton;

namespace vantelo {

class ElidedLabel;

// The compact bar under the picture in "mini" mode: play/pause, stop, mute,
// volume, full screen, and a status line saying what the stream is doing. Its
// words come from the pack (SetTexts); until then, and for what the pack
// lacks, they are English.
class PlayerControlBar final : public QWidget {
    Q_OBJECT
public:
    explicit PlayerControlBar(QWidget* parent);

    void ShowPlaying(bool playing);
    void ShowMuted(bool muted);
    void ShowVolume(int volume);
    void ShowStatus(const StreamStatus& status);
    // New words: every tooltip and name, and the status line, said again.
    void SetTexts(const NamedTexts& texts);
    // The whole status line, also where the bar shows it cut.
    QString statusText() const;

signals:
    void playPauseClicked();
    void stopClicked();
    void muteClicked();
    void volumeMoved(int volume);
    void fullScreenClicked();

protected:
    // A new palette (the desktop turned dark or light): the icons follow.
    void changeEvent(QEvent* event) override;

private:
    QString Text(PlayerText which) const { return TextIn(m_texts, which); }
    void ShowIcons();
    void NameButton(QToolButton* button, PlayerText which);
    void NameControls();

    // Made once, and once for each palette: every new icon puts new pixmaps
    // into Qt's pixmap cache, and the state changes with every channel.
    struct Icons {
        QIcon play;
        QIcon pause;
        QIcon sound;
        QIcon muted;
        QIcon stop;
        QIcon fullScreen;
    };
    const Icons m_styleIcons;
    Icons m_icons;  // the style's, as the palette shows them
    NamedTexts m_texts;
    StreamStatus m_shownStatus;
    bool m_playing = false;
    bool m_muted = false;
    QToolButton* m_playPause;
    QToolButton* m_stop;
    QToolButton* m_mute;
    QSlider* m_volume;
    QToolButton* m_fullScreen;
    ElidedLabel* m_statusLine;
};

}  // namespace vantelo
