// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/key_table.h"

#include "core/app/command_ids.h"

namespace vantelo {
namespace {

constexpr KeyWindow kMain = KeyWindow::Main;
constexpr KeyWindow kChannels = KeyWindow::Channels;

constexpr QKeyCombination Ctrl(Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); }

// Held with a key, these make it a command rather than typing.
constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

constexpr KeyBinding kKeys[] = {
    // The main window's own keys, in the order of its accelerator table, then
    // Enter for full screen and F1, which shows no help. Only with exactly
    // these modifiers: Shift+M or Alt+Space do nothing.
    {kMain, Ctrl(Qt::Key_H), KeyAction::Command, ID_KEY_HIDE_CONTROL, ID_HIDE_CONTROL, "Ctrl+H"},
    {kMain, Ctrl(Qt::Key_M), KeyAction::Command, ID_KEY_HIDE_MENU, ID_HIDE_MENU, "Ctrl+M"},
    {kMain, Qt::Key_M, KeyAction::Command, ID_KEY_MUTE, ID_MUTE, "M"},
    {kMain, Qt::Key_Space, KeyAction::Command, ID_KEY_STOP, ID_STOP, "Space"},
    {kMain, Ctrl(Qt::Key_T), KeyAction::Command, ID_KEY_ALWAYS_ON_TOP, ID_ALWAYS_ON_TOP, "Ctrl+T"},
    {kMain, Qt::Key_Return, KeyAction::Command, IDOK, ID_FULL_SCREEN, "Enter"},
    {kMain, Qt::Key_Enter, KeyAction::Command, IDOK},  // the keypad's
    {kMain, Qt::Key_F1, KeyAction::Command, ID_HELP},
    // The picture's own: Esc leaves full screen (and never closes the window).
    {kMain, Qt::Key_Escape, KeyAction::LeaveFullScreen},
    // The television keys.
    {kMain, Qt::Key_PageDown, KeyAction::NextChannel},
    {kMain, Qt::Key_PageUp, KeyAction::PreviousChannel},
    {kMain, Qt::Key_MediaNext, KeyAction::NextChannel},
    {kMain, Qt::Key_MediaPrevious, KeyAction::PreviousChannel},
    {kMain, Qt::Key_Up, KeyAction::VolumeUp},
    {kMain, Qt::Key_Down, KeyAction::VolumeDown},
    {kMain, Qt::Key_VolumeUp, KeyAction::VolumeUp},
    {kMain, Qt::Key_VolumeDown, KeyAction::VolumeDown},
    {kMain, Qt::Key_P, KeyAction::TogglePause},
    {kMain, Qt::Key_MediaTogglePlayPause, KeyAction::TogglePause},
    // The keyboard's play key is its play/pause key too: X11 names it
    // XF86AudioPlay, which Qt gives as MediaPlay, and a key that only played
    // could not pause.
    {kMain, Qt::Key_MediaPlay, KeyAction::TogglePause},
    {kMain, Qt::Key_MediaPause, KeyAction::Pause},
    {kMain, Qt::Key_MediaStop, KeyAction::Command, ID_STOP},
    {kMain, Qt::Key_F11, KeyAction::ToggleFullScreen},
    {kMain, Ctrl(Qt::Key_F), KeyAction::Find},
    {kMain, Qt::Key_I, KeyAction::StreamInformation},
    {kMain, Qt::Key_A, KeyAction::NextAudioTrack},
    // The channel window: Enter and Esc put it away; F5 checks the streams
    // again, as it reloads a page in a browser.
    {kChannels, Qt::Key_Escape, KeyAction::PutAway},
    {kChannels, Qt::Key_Return, KeyAction::PutAway},
    {kChannels, Qt::Key_Enter, KeyAction::PutAway},
    {kChannels, Qt::Key_F5, KeyAction::CheckStreams},
    {kChannels, Qt::Key_Delete, KeyAction::RemovePlaylist},
};

bool IsTyping(QKeyCombination keys) { return (keys.keyboardModifiers() & kCommandModifiers) == Qt::NoModifier; }

}  // namespace

std::span<const KeyBinding> KeyTable() { return kKeys; }

const KeyBinding* FindKey(KeyWindow which, QKeyCombination pressed)
{
    const QKeyCombination offKeypad(pressed.keyboardModifiers() & ~Qt::KeypadModifier, pressed.key());
    for (const KeyBinding& binding : kKeys) {
        if (binding.window == which && (binding.keys == pressed || binding.keys == offKeypad))
            return &binding;
    }
    return nullptr;
}

const char* MenuKeyName(int menuItem)
{
    for (const KeyBinding& binding : kKeys) {
        if (binding.menuItem == menuItem && menuItem != 0)
            return binding.menuName;
    }
    return nullptr;
}

bool StartsTypeToFind(QKeyCombination pressed, QChar typed)
{
    if (!IsTyping(pressed) || !typed.isLetterOrNumber())
        return false;
    for (const KeyBinding& binding : kKeys) {
        if (binding.window == KeyWindow::Main && IsTyping(binding.keys) && binding.keys.key() == pressed.key())
            return false;
    }
    return true;
}

}  // namespace vantelo
