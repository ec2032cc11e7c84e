// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/lang/named_texts.h"
#include "player/stream_request_headers.h"

class QWidget;

namespace vantelo {

// The player as the main window and the channel window drive it: exactly the
// calls they make, nothing more. The real player plays through libmpv
// (MpvPlayer); tests use a recording stand-in.
//
// Threading: every call is made on the GUI thread and returns at once; none
// waits on the network. What a stream does afterwards (connecting, playing,
// failing) arrives later, on the GUI thread, as the player's own status.
//
// Lifecycle: created once at start, then the stored options applied (mute,
// volume, ui mode, stretch) and its texts given; SetUrl plays, Stop stops, any
// number of times;
// Close before the owner destroys it, after which no other call is made.
class PlayerControl {
public:
    virtual ~PlayerControl() = default;

    // The widget that shows the picture (and the player's own controls); the
    // main window lays it over its whole client area.
    virtual QWidget* widget() = 0;

    // The player shows no menu of its own, so right-clicks reach the main window.
    virtual void SetEnableContextMenu(bool enabled) = 0;
    virtual void SetMute(bool muted) = 0;
    virtual void SetVolume(int volume) = 0;  // 0-100
    // "mini": the compact control bar under the picture; "none": no bar.
    virtual void SetUiMode(const QString& mode) = 0;
    // Stretched: scaled to the widget keeping its aspect; else its own size.
    virtual void SetStretchToFit(bool stretch) = 0;
    // Full screen on or off. The picture leaves it by itself on a double-click
    // and through its bar; the owner's Esc key asks for it here.
    virtual void SetFullScreen(bool fullScreen) = 0;
    virtual void Stop() = 0;
    // Opens and plays the address at once.
    virtual void SetUrl(const QString& url) = 0;
    // Opens and plays the address at once, asking its server with these
    // headers (a channel of the user's own playlist that names them). Empty
    // headers are SetUrl's; a header too long or holding a control character
    // is left out. They hold for this channel only, its retries included.
    virtual void SetUrlWithHeaders(const QString& url, const StreamRequestHeaders& headers) = 0;
    // Closes the stream before the player goes away.
    virtual void Close() = 0;

    virtual bool GetMute() const = 0;
    virtual int GetVolume() const = 0;
    // A stream is being opened or is filling its buffer: the program's own
    // network work (the check of the catalogue) waits meanwhile, so that it
    // never slows a channel starting.
    virtual bool IsOpening() const = 0;

    // The words of the player's own controls and status line, from the pack's
    // Player section; what it lacks stays English. Given at start and again
    // with every language switch, which says the current status anew.
    virtual void SetTexts(const NamedTexts& texts) = 0;
};

}  // namespace vantelo
