// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <memory>

#include <QSize>
#include <QString>

#include "player/opening_memory_watch.h"
#include "player/stream_request_headers.h"
#include "player/stream_session.h"

struct mpv_handle;

namespace vantelo {

class MpvPlayer;

// One instance of the engine (a libmpv handle) and what the player knows of
// the stream it was last handed. The player has one that is shown and heard
// and, once a selected channel is worth opening ahead, a second one: the
// standby, which opens that channel paused and muted. Choosing the channel
// swaps the two, so that its picture is there at once.
struct EngineInstance {
    struct HandleDeleter {
        void operator()(mpv_handle* handle) const;
    };

    EngineInstance(mpv_handle* engine, MpvPlayer& owner, StreamSession::Deadlines deadlines)
        : handle(engine), player(owner), session(deadlines)
    {
    }

    std::unique_ptr<mpv_handle, HandleDeleter> handle;
    MpvPlayer& player;  // drains its events on the GUI thread
    StreamSession session;
    // The channel's address as it was chosen or selected (empty: none), and
    // its usable headers: its checks, loads and retries ask with them.
    QString url;
    StreamRequestHeaders headers;
    double timePosition = 0.0;
    QSize videoSize;
    bool streamHadVideo = false;  // the stream loaded last showed a picture of some size
    std::atomic<bool> drainQueued{false};
    // What the engine reads by itself while the stream opens.
    OpeningMemoryWatch openingWatch;
};

}  // namespace vantelo
