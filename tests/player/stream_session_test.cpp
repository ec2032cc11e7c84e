// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "player/stream_session.h"

namespace vantelo {
namespace {

using Clock = StreamSession::Clock;
using std::chrono::milliseconds;

// The session as the player drives it: its deadlines run on a clock of the
// test's own, firing as the player's timers would when time passes them, and
// what the viewer is shown is the status last told.
class SessionDriver {
public:
    SessionDriver() : m_session({.firstFrameSeconds = 8, .stallSeconds = 8, .engineNetworkTimeoutSeconds = 7}) {}

    StreamSession& session() { return m_session; }
    const StreamStatus& shown() const { return m_shown; }
    int retries() const { return m_retries; }

    void Open(bool playsRememberedVariant)
    {
        m_playsRememberedVariant = playsRememberedVariant;
        Apply(m_session.Open(m_now));
    }

    void Drained() { Apply(m_session.EventsDrained(m_now, m_playsRememberedVariant)); }

    // Time passes; every deadline it reaches fires at its moment, in order.
    void Wait(milliseconds duration)
    {
        const Clock::time_point until = m_now + duration;
        for (;;) {
            std::optional<Clock::time_point>* next = nullptr;
            for (std::optional<Clock::time_point>* deadline : {&m_firstFrameDeadline, &m_stallDeadline}) {
                if (*deadline && **deadline <= until && (next == nullptr || **deadline < **next))
                    next = deadline;
            }
            if (next == nullptr)
                break;
            m_now = **next;
            next->reset();
            Apply(next == &m_firstFrameDeadline ? m_session.FirstFrameDeadlinePassed()
                                                : m_session.StallDeadlinePassed());
        }
        m_now = until;
    }

    void Apply(const SessionActions& actions)
    {
        Order(m_firstFrameDeadline, actions.firstFrameDeadline);
        Order(m_stallDeadline, actions.stallDeadline);
        if (actions.retryChannelAddress) {
            // The player loads what it knows for the address: unless the
            // remembered variant is forgotten first, that is the variant again.
            EXPECT_TRUE(actions.forgetPlayTarget);
            ++m_retries;
            m_playsRememberedVariant = false;
        }
        if (actions.statusChanged)
            m_shown = m_session.status();
        // However a stream fails, the engine stops, the picture goes and no
        // deadline is left to fire on the next channel.
        if (actions.statusChanged && m_shown.state == StreamState::Failed) {
            EXPECT_TRUE(actions.stopEngine);
            EXPECT_TRUE(actions.blankPicture);
            EXPECT_FALSE(m_firstFrameDeadline);
            EXPECT_FALSE(m_stallDeadline);
        }
    }

private:
    void Order(std::optional<Clock::time_point>& deadline, const DeadlineOrder& order)
    {
        switch (order.kind) {
        case DeadlineOrder::Kind::Leave:
            break;
        case DeadlineOrder::Kind::Start:
            deadline = m_now + milliseconds(order.milliseconds);
            break;
        case DeadlineOrder::Kind::Stop:
            deadline.reset();
            break;
        }
    }

    StreamSession m_session;
    StreamStatus m_shown;
    Clock::time_point m_now{};
    std::optional<Clock::time_point> m_firstFrameDeadline;
    std::optional<Clock::time_point> m_stallDeadline;
    bool m_playsRememberedVariant = false;
    int m_retries = 0;
};

// One thing that happens to the session, named for the failure message.
struct Step {
    std::string what;
    std::function<void(SessionDriver&)> run;
};

Step Open()
{
    return {"open", [](SessionDriver& driver) { driver.Open(false); }};
}
// The channel's address was handed to the engine as a variant learnt before.
Step OpenRememberedVariant()
{
    return {"open a remembered variant", [](SessionDriver& driver) { driver.Open(true); }};
}
Step Wait(int ms)
{
    return {"wait " + std::to_string(ms) + " ms", [ms](SessionDriver& driver) { driver.Wait(milliseconds(ms)); }};
}
Step Log(const char* line)
{
    return {std::string("log \"") + line + '"',
            [line](SessionDriver& driver) { driver.Apply(driver.session().LogLine(QString::fromUtf8(line))); }};
}
Step FileLoaded()
{
    return {"file loaded", [](SessionDriver& driver) { driver.Apply(driver.session().FileLoaded()); }};
}
Step FirstPicture()
{
    return {"first picture", [](SessionDriver& driver) { driver.Apply(driver.session().FirstPicture()); }};
}
Step Pause(bool paused)
{
    return {paused ? "pause" : "unpause",
            [paused](SessionDriver& driver) { driver.Apply(driver.session().PauseChanged(paused)); }};
}
Step PausedForCache(bool waiting)
{
    return {waiting ? "waits for data" : "has data again",
            [waiting](SessionDriver& driver) { driver.Apply(driver.session().PausedForCacheChanged(waiting)); }};
}
Step CacheBuffering(int percent)
{
    return {"cache " + std::to_string(percent) + '%',
            [percent](SessionDriver& driver) { driver.Apply(driver.session().CacheBufferingChanged(percent)); }};
}
// hadVideo: whether the stream had shown a picture of some size by then.
Step EndError(EngineEnd::Error error, const char* text, bool hadVideo = true)
{
    return {std::string("ends with error \"") + text + '"', [error, text, hadVideo](SessionDriver& driver) {
                driver.Apply(driver.session().EndOfFile({.reason = EngineEnd::Reason::Error,
                                                         .error = error,
                                                         .errorText = QString::fromUtf8(text),
                                                         .hadVideo = hadVideo}));
            }};
}
Step LoadingFailed()
{
    return EndError(EngineEnd::Error::LoadingFailed, "loading failed");
}
Step EndFinished()
{
    return {"ends", [](SessionDriver& driver) {
                driver.Apply(driver.session().EndOfFile({.reason = EngineEnd::Reason::Finished}));
            }};
}
Step Drained()
{
    return {"drained", [](SessionDriver& driver) { driver.Drained(); }};
}
// A deadline's timeout already queued when what it waited for arrived.
Step StallDeadlineQueued()
{
    return {"stall deadline queued",
            [](SessionDriver& driver) { driver.Apply(driver.session().StallDeadlinePassed()); }};
}
Step PlaylistTooLarge()
{
    return {"playlist too large", [](SessionDriver& driver) { driver.Apply(driver.session().PlaylistTooLarge()); }};
}
Step Stop()
{
    return {"stop", [](SessionDriver& driver) { driver.Apply(driver.session().Stop()); }};
}
Step Close()
{
    return {"close", [](SessionDriver& driver) { driver.Apply(driver.session().Close()); }};
}

constexpr const char* kHttp404 = "HTTP error 404 Not Found\n";
constexpr const char* kNoSoundDevice = "Could not open/initialize audio device -> no sound.\n";

struct SessionCase {
    const char* name;
    std::vector<Step> steps;
    const char* shown;  // the status line at the end, in English
    int retries = 0;    // of the channel's own address
};

void PrintTo(const SessionCase& row, std::ostream* out)
{
    *out << row.name;
}

class StreamSessionTest : public testing::TestWithParam<SessionCase> {};

TEST_P(StreamSessionTest, ShowsWhatHappened)
{
    const SessionCase& row = GetParam();
    SessionDriver driver;
    std::string trace;
    for (const Step& step : row.steps) {
        step.run(driver);
        trace += step.what + " -> " + StatusText(driver.shown()).toStdString() + "\n";
    }
    EXPECT_EQ(StatusText(driver.shown()).toStdString(), row.shown) << trace;
    EXPECT_EQ(driver.retries(), row.retries) << trace;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamSessionTest,
    testing::Values(
        // mpv hands out its log lines after the end of the file: the reason
        // is named only once everything queued has been read.
        SessionCase{"failure_named_after_the_drain", {Open(), LoadingFailed()}, "Connecting…"},
        SessionCase{"http_403",
                    {Open(), LoadingFailed(), Log("HTTP error 403 Forbidden\n"), Drained()},
                    "Failed: HTTP error 403 (Forbidden)"},
        SessionCase{"http_404", {Open(), LoadingFailed(), Log(kHttp404), Drained()}, "Failed: HTTP error 404 (Not Found)"},
        SessionCase{"http_500",
                    {Open(), LoadingFailed(), Log("HTTP error 500 Internal Server Error\n"), Drained()},
                    "Failed: HTTP error 500 (Internal Server Error)"},
        SessionCase{"connection_refused",
                    {Open(), LoadingFailed(), Log("Connection to tcp://127.0.0.1:1 failed: Connection refused\n"),
                     Drained()},
                    "Failed: the server refused the connection"},
        SessionCase{"host_not_found",
                    {Open(), LoadingFailed(),
                     Log("Failed to resolve hostname nowhere.invalid: Name or service not known\n"), Drained()},
                    "Failed: the server's name could not be found"},
        SessionCase{"certificate_invalid",
                    {Open(), LoadingFailed(), Log("tls: Peer certificate failed verification\n"), Drained()},
                    "Failed: the server's certificate is not valid: peer certificate failed verification"},
        // The engine gives up a silent server at its network time-out (7 s)
        // and names no reason; a second of slack for its own timer.
        SessionCase{"server_silent", {Open(), Wait(6000), LoadingFailed(), Drained()},
                    "Failed: time-out: the server did not answer"},
        SessionCase{"early_loading_failure_is_no_time_out", {Open(), Wait(5999), LoadingFailed(), Drained()},
                    "Failed: the stream could not be opened (loading failed)"},
        SessionCase{"opened_stream_failing_late_is_no_time_out",
                    {Open(), FileLoaded(), Wait(7000), LoadingFailed(), Drained()},
                    "Failed: the stream could not be opened (loading failed)"},
        SessionCase{"unsupported_format",
                    {Open(), EndError(EngineEnd::Error::Other, "unrecognized file format"), Drained()},
                    "Failed: unsupported format"},
        SessionCase{"nothing_to_play", {Open(), EndFinished(), Drained()}, "Failed: the stream held no picture or sound"},
        SessionCase{"no_picture_in_time", {Open(), CacheBuffering(0), Wait(8000)},
                    "Failed: time-out: no picture within 8 seconds"},
        SessionCase{"still_waiting_for_the_picture", {Open(), Wait(7999)}, "Connecting…"},
        // A live playlist whose segments are all missing never ends by itself.
        SessionCase{"no_picture_in_time_named_by_the_server",
                    {Open(), Log("HTTP error 404 File not found\n"), Wait(8000)},
                    "Failed: HTTP error 404 (Not Found)"},
        SessionCase{"stalled", {Open(), FirstPicture(), PausedForCache(true), Wait(8000)},
                    "Failed: the stream stalled: no data for 8 seconds"},
        SessionCase{"data_back_before_the_stall_deadline",
                    {Open(), FirstPicture(), PausedForCache(true), Wait(7000), PausedForCache(false), Wait(10000)},
                    "Playing"},
        SessionCase{"stall_deadline_queued_as_the_data_came_back",
                    {Open(), FirstPicture(), PausedForCache(true), PausedForCache(false), StallDeadlineQueued()},
                    "Playing"},
        SessionCase{"waiting_for_data_before_the_picture_is_no_stall",
                    {Open(), PausedForCache(true), FirstPicture(), Wait(9000)}, "Playing"},
        SessionCase{"data_before_the_picture_is_no_picture",
                    {Open(), CacheBuffering(10), PausedForCache(true), PausedForCache(false)}, "Buffering 10%"},
        SessionCase{"playlist_too_large", {Open(), PlaylistTooLarge()}, "Failed: the stream's playlist is too large"},
        SessionCase{"interrupted", {Open(), FirstPicture(), EndFinished(), Drained()}, "The stream was interrupted"},
        SessionCase{"failure_stays_when_the_stream_then_ends",
                    {Open(), FirstPicture(), PausedForCache(true), Wait(8000), EndFinished(), Drained()},
                    "Failed: the stream stalled: no data for 8 seconds"},
        SessionCase{"no_sound_device", {Open(), FirstPicture(), Log(kNoSoundDevice)},
                    "Playing; no sound device: playing the picture only"},
        // The engine reports the picture that played alone as an error when
        // the stream ends.
        SessionCase{"no_sound_device_stream_ends",
                    {Open(), FirstPicture(), Log(kNoSoundDevice),
                     EndError(EngineEnd::Error::NoSoundDevice, "audio output initialization failed"), Drained()},
                    "The stream was interrupted"},
        SessionCase{"no_sound_device_before_a_picture",
                    {Open(), EndError(EngineEnd::Error::NoSoundDevice, "audio output initialization failed"), Drained()},
                    "Failed: the stream could not be opened (audio output initialization failed)"},
        // Sound alone cannot play without a sound device: that, not the
        // stream, is what failed.
        SessionCase{"sound_only_without_a_sound_device",
                    {Open(), FirstPicture(),
                     EndError(EngineEnd::Error::NoSoundDevice, "audio output initialization failed", false), Drained()},
                    "Failed: no sound device to play its sound on"},
        SessionCase{"buffering_while_opening", {Open(), CacheBuffering(40)}, "Buffering 40%"},
        SessionCase{"cache_state_ignored_while_playing", {Open(), FirstPicture(), CacheBuffering(40)}, "Playing"},
        SessionCase{"paused", {Open(), FirstPicture(), Pause(true)}, "Paused"},
        SessionCase{"paused_before_the_picture", {Open(), Pause(true), FirstPicture()}, "Paused"},
        SessionCase{"stopped", {Open(), FirstPicture(), Stop(), Wait(20000)}, "Stopped"},
        SessionCase{"closed", {Open(), Close()}, ""},
        // Live servers hand out variant addresses that expire: the channel's
        // own address is asked once more, within the first deadline.
        SessionCase{"remembered_variant_gone",
                    {OpenRememberedVariant(), Wait(1000), LoadingFailed(), Log(kHttp404), Drained(), FirstPicture()},
                    "Playing", 1},
        SessionCase{"retry_keeps_the_first_deadline",
                    {OpenRememberedVariant(), Wait(1000), LoadingFailed(), Log(kHttp404), Drained(), Wait(7000)},
                    "Failed: time-out: no picture within 8 seconds", 1},
        SessionCase{"remembered_variant_retried_once",
                    {OpenRememberedVariant(), Wait(1000), LoadingFailed(), Log(kHttp404), Drained(), LoadingFailed(),
                     Log(kHttp404), Drained()},
                    "Failed: HTTP error 404 (Not Found)", 1},
        SessionCase{"no_retry_without_time_for_it",
                    {OpenRememberedVariant(), Wait(6001), LoadingFailed(), Log(kHttp404), Drained()},
                    "Failed: HTTP error 404 (Not Found)"},
        SessionCase{"no_retry_after_a_picture",
                    {OpenRememberedVariant(), FirstPicture(), LoadingFailed(), Log(kHttp404), Drained()},
                    "Failed: HTTP error 404 (Not Found)"}),
    [](const testing::TestParamInfo<SessionCase>& row) { return std::string(row.param.name); });

// Space stopped the channel and its last frame stayed on the screen, frozen,
// as if it still played.
TEST(StreamSessionStopTest, StopLeftTheLastFrameOnThePicture)
{
    StreamSession session({.firstFrameSeconds = 8, .stallSeconds = 8, .engineNetworkTimeoutSeconds = 7});
    session.Open(Clock::now());
    session.FirstPicture();
    const SessionActions stopped = session.Stop();
    EXPECT_TRUE(stopped.stopEngine);
    EXPECT_TRUE(stopped.blankPicture);
}

}  // namespace
}  // namespace vantelo
