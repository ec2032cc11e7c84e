// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

#include <QString>

#include "player/stream_status.h"

namespace vantelo {

// How the engine ended a file, as plain values.
struct EngineEnd {
    enum class Reason {
        Finished,  // the stream ran out
        Error,
        Stopped,  // our own stop or a channel change
    };
    enum class Error {
        None,
        LoadingFailed,  // the address could not be opened
        NoSoundDevice,  // the sound output could not be opened
        Other,
    };
    Reason reason = Reason::Finished;
    Error error = Error::None;
    QString errorText{};  // the engine's own words for the error
    bool hadVideo = false;  // the stream showed a picture of some size
};

// What to do with one of the player's deadline timers.
struct DeadlineOrder {
    enum class Kind { Leave, Start, Stop };
    Kind kind = Kind::Leave;
    int milliseconds = 0;  // with Start: from now

    static DeadlineOrder StartIn(int milliseconds) { return {Kind::Start, milliseconds}; }
    static DeadlineOrder Stop() { return {Kind::Stop, 0}; }
};

// What the player must do after the session took in an event, in this order.
struct SessionActions {
    DeadlineOrder firstFrameDeadline;
    DeadlineOrder stallDeadline;
    bool stopEngine = false;
    // What the engine was handed for this channel failed: learn it anew next time.
    bool forgetPlayTarget = false;
    // Load the channel's own address again, as for a channel never played.
    bool retryChannelAddress = false;
    bool blankPicture = false;
    bool showPicture = false;
    bool statusChanged = false;  // tell whoever shows status()
};

// The status of the stream playing and the deadlines that watch it, as a
// state machine: fed with the engine's events as plain values and with the
// viewer's orders, it says what the status line shows and what the player
// must do. Knows neither the engine nor timers nor widgets; where elapsed
// time matters, the caller gives the time. GUI thread only, like the player.
class StreamSession {
public:
    using Clock = std::chrono::steady_clock;

    struct Deadlines {
        int firstFrameSeconds = 8;  // a stream without a picture by then has failed
        int stallSeconds = 8;       // a playing stream that waited this long for data has stalled
        int engineNetworkTimeoutSeconds = 7;  // the engine's own, after which it gives up opening
    };

    explicit StreamSession(Deadlines deadlines);

    const StreamStatus& status() const { return m_status; }
    bool paused() const { return m_paused; }
    bool sawFirstPicture() const { return m_sawFirstPicture; }
    // Opening, playing or paused: there is something to pause.
    bool IsStreamRunning() const;

    // The viewer's orders. Open: a channel's address was handed to the engine.
    SessionActions Open(Clock::time_point now);
    SessionActions Stop();
    SessionActions Close();
    // The stream was opened ahead, by an engine nobody saw or heard, and is
    // now the one shown: what it got to so far is shown at once, and what it
    // has not yet done is waited for as after Open.
    SessionActions Shown();

    // The engine's events, in the order they were read from its queue.
    SessionActions LogLine(const QString& text);
    SessionActions PauseChanged(bool paused);
    SessionActions PausedForCacheChanged(bool waiting);
    SessionActions CacheBufferingChanged(int percent);
    SessionActions FileLoaded();
    // The first picture (or, for radio-like streams, sound) is out.
    SessionActions FirstPicture();
    SessionActions EndOfFile(const EngineEnd& end);
    // Every queued event has been read. The engine hands out its log lines
    // after its other events, so a failure is named here, once the lines that
    // say why have been read. playsRememberedVariant: the engine was handed a
    // variant learnt before rather than the channel's own address.
    SessionActions EventsDrained(Clock::time_point now, bool playsRememberedVariant);

    SessionActions FirstFrameDeadlinePassed();
    SessionActions StallDeadlinePassed();
    // The player's own read of the channel's playlist found it beyond its bounds.
    SessionActions PlaylistTooLarge();

private:
    struct PendingFailure {
        EngineEnd::Error error;
        QString text;
    };

    SessionActions Fail(const StreamFailure& failure);
    SessionActions EndStream();
    SessionActions SetState(StreamState state);

    Deadlines m_deadlines;
    StreamStatus m_status;
    StreamFailureClassifier m_classifier;
    std::optional<PendingFailure> m_pendingFailure;  // named once the events are drained
    Clock::time_point m_openedAt{};
    bool m_sawFirstPicture = false;
    bool m_fileLoaded = false;  // the engine opened the stream and found its tracks
    bool m_paused = false;
    bool m_pausedForCache = false;
};

}  // namespace vantelo
