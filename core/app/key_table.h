// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include <QChar>
#include <QKeyCombination>

namespace vantelo {

// The window a key acts in, while that window is the active one.
enum class KeyWindow { Main, Channels };

// What a key does.
enum class KeyAction {
    Command,  // gives the main window's command in KeyBinding::command, as a menu item does
    NextChannel,
    PreviousChannel,
    VolumeUp,
    VolumeDown,
    TogglePause,
    Pause,
    ToggleFullScreen,
    LeaveFullScreen,
    Find,          // the search window, empty
    StreamInformation,  // the stream information over the picture, on or off
    NextAudioTrack,     // the stream's next sound track
    CheckStreams,  // check the catalogue's streams again now
    PutAway,       // hide the channel window; the main window brings it back
    RemovePlaylist,  // the selected playlist of the user's own, after asking
};

// One key of one window. The menus write a key after the item whose command
// it gives (menuItem), in the words of menuName; a key without them is not
// shown in any menu.
struct KeyBinding {
    KeyWindow window;
    QKeyCombination keys;
    KeyAction action;
    int command = 0;                  // with KeyAction::Command
    int menuItem = 0;                 // the menu item that names this key, 0: none
    const char* menuName = nullptr;   // "Ctrl+H"
};

// Every key of both windows: the menus' keys, Enter, Esc, F1, and the keys of
// the additions, which take only keys the others leave free. Each is one row;
// the windows install their shortcuts from it, the menus name their keys from
// it, and typing to find a channel takes what it leaves free.
std::span<const KeyBinding> KeyTable();

// The row of a key pressed in a window, the keypad's keys taken as the same
// keys elsewhere; nullptr when the table has none.
const KeyBinding* FindKey(KeyWindow which, QKeyCombination pressed);

// The key the menus write after the item of that command; nullptr when none.
const char* MenuKeyName(int menuItem);

// Whether a key pressed in the main window starts looking for a channel with
// the character it typed: a letter or a digit, without Ctrl, Alt or Meta,
// whose key the table does not take for itself. A key the table binds without
// Ctrl, Alt or Meta is taken with Shift and on the keypad too, so that M and
// Shift+M alike never open the search.
bool StartsTypeToFind(QKeyCombination pressed, QChar typed);

}  // namespace vantelo
