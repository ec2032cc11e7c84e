// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/lang/named_texts.h"
#include "player/failure_reasons.h"

namespace vantelo {

// What the player's status line tells a viewer about the current stream.
enum class StreamState { Idle, Connecting, Buffering, Playing, Paused, Stopped, Ended, Failed };

// Kept as facts, not as words, so that the line can be said again in another
// language when the pack changes.
struct StreamStatus {
    StreamState state = StreamState::Idle;
    int bufferingPercent = 0;    // while Buffering
    StreamFailure failure{};     // while Failed
    bool noSoundDevice = false;  // the picture plays alone
};

// The status line in the pack's words; English where the pack has none.
QString StatusText(const StreamStatus& status, const NamedTexts& texts = {});

// Collects what the engine logs while a stream opens, so that a failure can be
// named in words a viewer understands (an HTTP status, a refused connection, a
// server whose certificate does not prove who it is) instead of a bare error
// code.
class StreamFailureClassifier {
public:
    void Reset();
    void NoteLogLine(const QString& text);
    // Why a stream could not be opened or played. engineError: the engine's
    // own words, empty when the stream ended before anything could be played.
    // openingTimedOut: the engine could not open the stream and gave up only
    // at its network time-out; the server took the connection and never answered.
    StreamFailure ReasonForError(const QString& engineError, bool openingTimedOut = false) const;
    // Why a stream gave no picture before its deadline.
    StreamFailure ReasonForTimeout(int seconds) const;

    // The engine found no sound device and plays the picture alone.
    bool noSoundDevice() const { return m_noSoundDevice; }

private:
    QString m_certificateProblem;  // as the engine's TLS layer words it
    QString m_httpStatus;          // "404"
    bool m_noSoundDevice = false;
    bool m_connectionRefused = false;
    bool m_hostNotFound = false;
    bool m_timedOut = false;
};

}  // namespace vantelo
