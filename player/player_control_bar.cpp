// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_control_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include "player/elided_label.h"
#include "player/palette_icon.h"

namespace vantelo {
namespace {

QToolButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // keys stay with the main window
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

PlayerControlBar::PlayerControlBar(QWidget* parent)
    : QWidget(parent),
      m_styleIcons{style()->standardIcon(QStyle::SP_MediaPlay),
                   style()->standardIcon(QStyle::SP_MediaPause),
                   style()->standardIcon(QStyle::SP_MediaVolume),
                   style()->standardIcon(QStyle::SP_MediaVolumeMuted),
                   style()->standardIcon(QStyle::SP_MediaStop),
                   style()->standardIcon(QStyle::SP_TitleBarMaxButton)},
      m_playPause(MakeButton(this, "playPause")),
      m_stop(MakeButton(this, "stop")),
      m_mute(MakeButton(this, "mute")),
      m_volume(new QSlider(Qt::Horizontal, this)),
      m_fullScreen(MakeButton(this, "fullScreen")),
      m_statusLine(new ElidedLabel(this))
{
    ShowIcons();
    m_volume->setRange(0, 100);
    m_volume->setFixedWidth(80);
    m_volume->setFocusPolicy(Qt::NoFocus);
    m_volume->setObjectName(QStringLiteral("volume"));
    m_statusLine->setObjectName(QStringLiteral("status"));
    m_statusLine->setTextInteractionFlags(Qt::NoTextInteraction);
    m_statusLine->setMinimumWidth(0);
    m_statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    NameControls();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(m_playPause);
    layout->addWidget(m_stop);
    layout->addWidget(m_mute);
    layout->addWidget(m_volume);
    layout->addWidget(m_statusLine, 1);
    layout->addWidget(m_fullScreen);

    connect(m_playPause, &QToolButton::clicked, this, &PlayerControlBar::playPauseClicked);
    connect(m_stop, &QToolButton::clicked, this, &PlayerControlBar::stopClicked);
    connect(m_mute, &QToolButton::clicked, this, &PlayerControlBar::muteClicked);
    connect(m_volume, &QSlider::valueChanged, this, &PlayerControlBar::volumeMoved);
    connect(m_fullScreen, &QToolButton::clicked, this, &PlayerControlBar::fullScreenClicked);
}

void PlayerControlBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        ShowIcons();
}

void PlayerControlBar::ShowIcons()
{
    const QPalette& shown = palette();
    m_icons = {IconForPalette(m_styleIcons.play, shown),  IconForPalette(m_styleIcons.pause, shown),
               IconForPalette(m_styleIcons.sound, shown), IconForPalette(m_styleIcons.muted, shown),
               IconForPalette(m_styleIcons.stop, shown),  IconForPalette(m_styleIcons.fullScreen, shown)};
    m_playPause->setIcon(m_playing ? m_icons.pause : m_icons.play);
    m_mute->setIcon(m_muted ? m_icons.muted : m_icons.sound);
    m_stop->setIcon(m_icons.stop);
    m_fullScreen->setIcon(m_icons.fullScreen);
}

void PlayerControlBar::NameButton(QToolButton* button, PlayerText which)
{
    // The buttons show only icons: the tooltip says what one does, and the
    // same words are its name for a screen reader.
    button->setToolTip(Text(which));
    button->setAccessibleName(Text(which));
}

void PlayerControlBar::NameControls()
{
    NameButton(m_playPause, m_playing ? PlayerText::Pause : PlayerText::Play);
    NameButton(m_stop, PlayerText::Stop);
    NameButton(m_mute, m_muted ? PlayerText::SoundOn : PlayerText::Mute);
    NameButton(m_fullScreen, PlayerText::FullScreen);
    m_volume->setToolTip(Text(PlayerText::Volume));
    m_volume->setAccessibleName(Text(PlayerText::Volume));
}

void PlayerControlBar::ShowPlaying(bool playing)
{
    m_playing = playing;
    m_playPause->setIcon(playing ? m_icons.pause : m_icons.play);
    NameButton(m_playPause, playing ? PlayerText::Pause : PlayerText::Play);
}

void PlayerControlBar::ShowMuted(bool muted)
{
    m_muted = muted;
    m_mute->setIcon(muted ? m_icons.muted : m_icons.sound);
    NameButton(m_mute, muted ? PlayerText::SoundOn : PlayerText::Mute);
}

void PlayerControlBar::ShowVolume(int volume)
{
    // The engine reports what we set; do not echo it back as a new request.
    const QSignalBlocker blocker(m_volume);
    m_volume->setValue(volume);
}

void PlayerControlBar::ShowStatus(const StreamStatus& status)
{
    m_shownStatus = status;
    const QString text = StatusText(status, m_texts);
    m_statusLine->SetWholeText(text);
}

void PlayerControlBar::SetTexts(const NamedTexts& texts)
{
    m_texts = texts;
    NameControls();
    ShowStatus(m_shownStatus);
}

QString PlayerControlBar::statusText() const
{
    return m_statusLine->wholeText();
}

}  // namespace vantelo
