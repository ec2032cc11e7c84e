// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "player/stream_details.h"
#include "player/stream_request_headers.h"
#include "player/stream_status.h"

namespace vantelo {

// What the television features (pause key, full screen aids, the desktop's
// media controls) need of the player beyond the calls of PlayerControl, which
// stays as the windows were built on it. The real player and the test
// recorder implement both.
//
// Threading: GUI thread only, like PlayerControl; the listener is called
// there too, never from inside one of these calls' callers' own loops.
class PlayerTransport {
public:
    virtual ~PlayerTransport() = default;

    // Pausing a stream that runs; resuming a stopped, failed or ended channel
    // opens it again.
    virtual void SetPaused(bool paused) = 0;
    virtual void TogglePaused() = 0;
    virtual const StreamStatus& status() const = 0;
    // In full screen the control bar is hidden unless this asks for it (the
    // pointer at the bottom edge); the "none" ui mode still hides it.
    virtual void ShowBarInFullScreen(bool shown) = 0;
    // Told after every change of the status, the volume or the mute, so that
    // whoever shows them can read them again. One listener; a new one replaces it.
    virtual void SetChangeListener(std::function<void()> listener) = 0;
    // The address of the channel the user has selected but not played yet;
    // empty when no channel is selected. The player may get it ready, so that
    // playing it starts sooner; it plays nothing and leaves the channel
    // playing alone.
    virtual void PrepareUrl(const QString& url) = 0;
    // The same for a channel whose server is asked with these headers
    // (SetUrlWithHeaders); what is got ready serves only a play of the same
    // address with the same headers. Empty headers are PrepareUrl's.
    virtual void PrepareUrlWithHeaders(const QString& url, const StreamRequestHeaders& headers) = 0;
    // Asked when play is wanted (resuming, the play button) while no channel
    // has been handed to the player yet: whoever knows one to start plays it.
    // One request; a new one replaces it.
    virtual void SetStartRequest(std::function<void()> request) = 0;
    // What the engine tells of the stream playing.
    virtual StreamDetails streamDetails() const = 0;
    // The stream's sound tracks in its own order; none while nothing plays.
    virtual std::vector<AudioTrack> audioTracks() const = 0;
    // Plays the track of that id from now on; an id the stream lacks is ignored.
    virtual void SelectAudioTrack(int id) = 0;
};

}  // namespace vantelo
