// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/stream_session.h"

namespace vantelo {
namespace {

// A remembered variant that failed is given up for the channel's own address
// only while there is time left for that to show a picture.
constexpr int kMinRetryMs = 2000;

}  // namespace

StreamSession::StreamSession(Deadlines deadlines) : m_deadlines(deadlines) {}

bool StreamSession::IsStreamRunning() const
{
    return m_status.state != StreamState::Stopped && m_status.state != StreamState::Failed &&
           m_status.state != StreamState::Ended && m_status.state != StreamState::Idle;
}

SessionActions StreamSession::Open(Clock::time_point now)
{
    m_openedAt = now;
    m_pendingFailure.reset();
    m_classifier.Reset();
    m_sawFirstPicture = false;
    m_fileLoaded = false;
    m_status.noSoundDevice = false;
    m_status.bufferingPercent = 0;
    SessionActions actions = SetState(StreamState::Connecting);
    actions.stallDeadline = DeadlineOrder::Stop();
    actions.firstFrameDeadline = DeadlineOrder::StartIn(m_deadlines.firstFrameSeconds * 1000);
    actions.blankPicture = true;
    return actions;
}

SessionActions StreamSession::Stop()
{
    SessionActions actions = SetState(StreamState::Stopped);
    actions.firstFrameDeadline = DeadlineOrder::Stop();
    actions.stallDeadline = DeadlineOrder::Stop();
    actions.stopEngine = true;
    // A stopped television shows nothing, not the last frame frozen.
    actions.blankPicture = true;
    return actions;
}

SessionActions StreamSession::Shown()
{
    SessionActions actions;
    actions.statusChanged = true;
    actions.stallDeadline = DeadlineOrder::Stop();
    const bool waitsForPicture = IsStreamRunning() && !m_sawFirstPicture;
    actions.firstFrameDeadline =
        waitsForPicture ? DeadlineOrder::StartIn(m_deadlines.firstFrameSeconds * 1000) : DeadlineOrder::Stop();
    actions.showPicture = m_sawFirstPicture && IsStreamRunning();
    actions.blankPicture = !actions.showPicture;
    return actions;
}

SessionActions StreamSession::Close()
{
    return SetState(StreamState::Idle);
}

SessionActions StreamSession::LogLine(const QString& text)
{
    m_classifier.NoteLogLine(text);
    // The engine says so after the first picture is out, as its messages come last.
    if (!m_classifier.noSoundDevice() || m_status.noSoundDevice)
        return {};
    m_status.noSoundDevice = true;
    if (m_status.state == StreamState::Playing)
        return SetState(StreamState::Playing);
    return {};
}

SessionActions StreamSession::PauseChanged(bool paused)
{
    m_paused = paused;
    if (m_sawFirstPicture && (m_status.state == StreamState::Playing || m_status.state == StreamState::Paused))
        return SetState(m_paused ? StreamState::Paused : StreamState::Playing);
    return {};
}

SessionActions StreamSession::PausedForCacheChanged(bool waiting)
{
    m_pausedForCache = waiting;
    SessionActions actions;
    // Only a stream that is playing can run dry; after its end the property
    // merely goes away.
    const bool running = m_status.state == StreamState::Playing || m_status.state == StreamState::Buffering;
    if (m_sawFirstPicture && running) {
        actions = SetState(m_pausedForCache ? StreamState::Buffering : StreamState::Playing);
        if (m_pausedForCache)
            actions.stallDeadline = DeadlineOrder::StartIn(m_deadlines.stallSeconds * 1000);
    }
    if (!m_pausedForCache)
        actions.stallDeadline = DeadlineOrder::Stop();
    return actions;
}

SessionActions StreamSession::CacheBufferingChanged(int percent)
{
    // Only while the stream opens or refills: a playing stream's cache state
    // says nothing the viewer needs.
    const bool waiting = m_status.state == StreamState::Connecting || m_status.state == StreamState::Buffering;
    if (!waiting || percent >= 100)
        return {};
    m_status.bufferingPercent = percent;
    return SetState(StreamState::Buffering);
}

SessionActions StreamSession::FileLoaded()
{
    m_fileLoaded = true;
    return {};
}

SessionActions StreamSession::FirstPicture()
{
    m_sawFirstPicture = true;
    SessionActions actions = SetState(m_paused ? StreamState::Paused : StreamState::Playing);
    actions.firstFrameDeadline = DeadlineOrder::Stop();
    actions.showPicture = true;
    return actions;
}

SessionActions StreamSession::EndOfFile(const EngineEnd& end)
{
    SessionActions actions;
    switch (end.reason) {
    case EngineEnd::Reason::Error:
        // Without a sound device the engine plays the picture alone, and still
        // reports that as the error of a stream that then ends. A stream of
        // sound alone has nothing to play there: the device is what failed.
        if (end.error == EngineEnd::Error::NoSoundDevice && !end.hadVideo)
            return Fail({.reason = FailureReason::NoSoundDevice});
        if (end.error == EngineEnd::Error::NoSoundDevice && m_sawFirstPicture)
            actions = EndStream();
        else
            m_pendingFailure = PendingFailure{end.error, end.errorText};
        break;
    case EngineEnd::Reason::Finished:
        if (m_sawFirstPicture)
            actions = EndStream();
        else
            m_pendingFailure = PendingFailure{EngineEnd::Error::None, QString()};  // nothing playable in it
        break;
    case EngineEnd::Reason::Stopped:
        // Our own stop or a channel change: the status already says what follows.
        return actions;
    }
    actions.firstFrameDeadline = DeadlineOrder::Stop();
    actions.stallDeadline = DeadlineOrder::Stop();
    return actions;
}

SessionActions StreamSession::EventsDrained(Clock::time_point now, bool playsRememberedVariant)
{
    if (!m_pendingFailure)
        return {};
    const PendingFailure failure = *m_pendingFailure;
    m_pendingFailure.reset();
    const auto sinceOpened = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_openedAt).count();

    // Live servers often hand out variant addresses that expire. One that no
    // longer answers is no reason to give up the channel: its own address is
    // asked again, once, if there is time left for that.
    if (playsRememberedVariant && !m_sawFirstPicture) {
        const qint64 remainingMs = m_deadlines.firstFrameSeconds * 1000LL - sinceOpened;
        if (remainingMs >= kMinRetryMs) {
            m_classifier.Reset();
            m_fileLoaded = false;
            SessionActions actions;
            actions.forgetPlayTarget = true;
            actions.firstFrameDeadline = DeadlineOrder::StartIn(static_cast<int>(remainingMs));
            actions.retryChannelAddress = true;
            return actions;
        }
    }
    // The engine names no time-out: a server that took the connection and
    // never answered shows as an address that could not be opened, once the
    // engine's network time-out has passed.
    const bool openingTimedOut = !m_fileLoaded && failure.error == EngineEnd::Error::LoadingFailed &&
                                 sinceOpened >= (m_deadlines.engineNetworkTimeoutSeconds - 1) * 1000LL;
    SessionActions actions = Fail(m_classifier.ReasonForError(failure.text, openingTimedOut));
    actions.forgetPlayTarget = true;
    return actions;
}

SessionActions StreamSession::FirstFrameDeadlinePassed()
{
    if (m_sawFirstPicture)
        return {};
    return Fail(m_classifier.ReasonForTimeout(m_deadlines.firstFrameSeconds));
}

SessionActions StreamSession::StallDeadlinePassed()
{
    if (!m_pausedForCache || m_status.state == StreamState::Failed)
        return {};
    return Fail({.reason = FailureReason::Stalled, .seconds = m_deadlines.stallSeconds});
}

SessionActions StreamSession::PlaylistTooLarge()
{
    // The engine is reading the same playlist; it is stopped before it takes
    // more memory, or asks for thousands of variants.
    SessionActions actions = Fail({.reason = FailureReason::PlaylistTooLarge});
    actions.forgetPlayTarget = true;
    return actions;
}

SessionActions StreamSession::Fail(const StreamFailure& failure)
{
    m_status.failure = failure;
    SessionActions actions = SetState(StreamState::Failed);
    actions.firstFrameDeadline = DeadlineOrder::Stop();
    actions.stallDeadline = DeadlineOrder::Stop();
    actions.stopEngine = true;
    actions.blankPicture = true;
    return actions;
}

// A live channel that ends has been cut off by its server.
SessionActions StreamSession::EndStream()
{
    if (m_status.state == StreamState::Failed)
        return {};
    return SetState(StreamState::Ended);
}

SessionActions StreamSession::SetState(StreamState state)
{
    m_status.state = state;
    SessionActions actions;
    actions.statusChanged = true;
    return actions;
}

}  // namespace vantelo
