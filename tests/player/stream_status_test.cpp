// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "player/stream_status.h"

namespace vantelo {
namespace {

// What the engine logged while a stream opened, the error it then gave, and
// the reason a viewer reads in the status line.
struct FailureCase {
    const char* name;
    std::vector<const char*> logLines;
    const char* engineError;
    bool openingTimedOut;
    const char* reason;
};

class StreamFailureClassifierTest : public testing::TestWithParam<FailureCase> {};

TEST_P(StreamFailureClassifierTest, NamesTheReason)
{
    const FailureCase& row = GetParam();
    StreamFailureClassifier classifier;
    for (const char* line : row.logLines)
        classifier.NoteLogLine(QString::fromUtf8(line));
    EXPECT_EQ(FailureText(classifier.ReasonForError(QString::fromUtf8(row.engineError), row.openingTimedOut), {})
                  .toStdString(),
              row.reason);
}

INSTANTIATE_TEST_SUITE_P(
    EngineMessages, StreamFailureClassifierTest,
    testing::Values(
        FailureCase{"http_404_with_its_phrase",
                    {"[ffmpeg] http: HTTP error 404 Not Found\n"},
                    "loading failed", false, "HTTP error 404 (Not Found)"},
        FailureCase{"http_status_without_a_phrase",
                    {"[ffmpeg] https: HTTP error 418\n"},
                    "loading failed", false, "HTTP error 418"},
        FailureCase{"http_error_wins_over_a_later_time_out",
                    {"HTTP error 403 Forbidden\n", "Connection timed out\n"},
                    "loading failed", true, "HTTP error 403 (Forbidden)"},
        FailureCase{"refused_connection",
                    {"[ffmpeg] tcp: Connection to tcp://127.0.0.1:9 failed: Connection refused\n"},
                    "loading failed", false, "the server refused the connection"},
        FailureCase{"name_that_does_not_resolve",
                    {"[ffmpeg] tcp: Failed to resolve hostname nowhere.invalid: Name or service not known\n"},
                    "loading failed", false, "the server's name could not be found"},
        FailureCase{"time_out_said_by_the_engine",
                    {"[ffmpeg] tcp: Connection to tcp://10.0.0.1:80 failed: Connection timed out\n"},
                    "loading failed", false, "time-out: the server did not answer"},
        FailureCase{"silence_until_the_network_time_out",
                    {}, "loading failed", true, "time-out: the server did not answer"},
        // Once any error after six seconds counted as a time-out.
        FailureCase{"late_error_is_no_time_out",
                    {}, "loading failed", false, "the stream could not be opened (loading failed)"},
        FailureCase{"certificate_no_trusted_authority_vouches_for",
                    {"[ffmpeg] tls: Peer certificate failed verification\n",
                     "[stream] Failed to open https://127.0.0.1:18443/stream.ts.\n"},
                    "loading failed", false,
                    "the server's certificate is not valid: peer certificate failed verification"},
        FailureCase{"certificate_for_another_name",
                    {"[ffmpeg] tls: The certificate's owner does not match hostname 127.0.0.1\n"},
                    "loading failed", false,
                    "the server's certificate is not valid: the certificate's owner does not match hostname 127.0.0.1"},
        FailureCase{"certificate_wins_over_what_later_requests_say",
                    {"[ffmpeg] tls: Error while reading file.\n", "[ffmpeg] tls: Peer certificate failed verification\n",
                     "[ffmpeg] https: HTTP error 404 Not Found\n", "Connection timed out\n"},
                    "loading failed", true,
                    "the server's certificate is not valid: peer certificate failed verification"},
        FailureCase{"not_a_stream_the_engine_knows",
                    {}, "unrecognized file format", false, "unsupported format"},
        FailureCase{"ended_before_anything_played",
                    {}, "", false, "the stream held no picture or sound"},
        FailureCase{"anything_else_quotes_the_engine",
                    {"[cplayer] some other line\n"},
                    "audio output initialization failed", false,
                    "the stream could not be opened (audio output initialization failed)"}),
    [](const testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

// Without a sound device the engine says so once and plays the picture alone;
// the status line says it too, and that is no failure.
TEST(StreamFailureClassifierTest, NoSoundDeviceIsNotedAndShownWhilePlaying)
{
    StreamFailureClassifier classifier;
    EXPECT_FALSE(classifier.noSoundDevice());
    classifier.NoteLogLine(QStringLiteral("[ao] Failed to initialize audio driver 'alsa'\n"));
    classifier.NoteLogLine(QStringLiteral("Could not open/initialize audio device -> no sound.\n"));
    EXPECT_TRUE(classifier.noSoundDevice());
    StreamStatus status;
    status.state = StreamState::Playing;
    status.noSoundDevice = classifier.noSoundDevice();
    EXPECT_EQ(StatusText(status), QStringLiteral("Playing; no sound device: playing the picture only"));
    classifier.Reset();
    EXPECT_FALSE(classifier.noSoundDevice());
}

// "HTTP-Fehler 404 (File not found)": the server's own English phrase was
// shown in every language. Only the status is kept; the pack words it.
TEST(StreamFailureClassifierTest, TheServersEnglishReasonPhraseWasShown)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[ffmpeg] http: HTTP error 404 File not found", "404"},
        {"HTTP error 404 Not Found\r\n", "404"},
        {"HTTP error 503 <script>alert(1)</script>", "503"},
        {"HTTP error 418", "418"},
    };
    for (const auto& [line, status] : cases) {
        StreamFailureClassifier classifier;
        classifier.NoteLogLine(QString::fromLatin1(line));
        EXPECT_EQ(classifier.ReasonForError(QStringLiteral("loading failed"), false).detail.toStdString(), status)
            << line;
    }
}

TEST(StreamFailureClassifierTest, TimeOutNamesTheDeadlineUnlessTheServerAnsweredAnError)
{
    StreamFailureClassifier classifier;
    EXPECT_EQ(FailureText(classifier.ReasonForTimeout(8), {}), QStringLiteral("time-out: no picture within 8 seconds"));
    classifier.NoteLogLine(QStringLiteral("HTTP error 404 Not Found"));
    EXPECT_EQ(FailureText(classifier.ReasonForTimeout(8), {}), QStringLiteral("HTTP error 404 (Not Found)"));
    classifier.Reset();
    EXPECT_EQ(FailureText(classifier.ReasonForTimeout(8), {}), QStringLiteral("time-out: no picture within 8 seconds"));
    // A live playlist whose segments all come from a server that fails
    // verification: the engine keeps trying until the deadline.
    classifier.NoteLogLine(QStringLiteral("tls: The certificate's owner does not match hostname 127.0.0.1\n"));
    EXPECT_EQ(FailureText(classifier.ReasonForTimeout(8), {}),
              QStringLiteral("the server's certificate is not valid: the certificate's owner does not match hostname "
                             "127.0.0.1"));
}

NamedTexts GermanTexts()
{
    NamedTexts texts;
    texts.insert(QStringLiteral("Buffering"), QStringLiteral("Puffern {percent} %"));
    texts.insert(QStringLiteral("Failed"), QStringLiteral("Fehler: {reason}"));
    texts.insert(QStringLiteral("HttpError"), QStringLiteral("HTTP-Fehler {detail}"));
    texts.insert(QStringLiteral("NoPictureInTime"), QStringLiteral("kein Bild nach {seconds} s"));
    texts.insert(QStringLiteral("Http404"), QStringLiteral("Nicht gefunden"));
    return texts;
}

// What the status line says: the pack's words with the facts filled in, and
// English for every word the pack lacks.
struct StatusCase {
    const char* name;
    StreamStatus status;
    bool german;
    const char* text;
};

class StatusTextTest : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusTextTest, SaysTheStatusInThePacksWords)
{
    const StatusCase& row = GetParam();
    EXPECT_EQ(StatusText(row.status, row.german ? GermanTexts() : NamedTexts()).toStdString(), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    States, StatusTextTest,
    testing::Values(
        StatusCase{"idle_says_nothing", {}, true, ""},
        StatusCase{"buffering_in_english", {.state = StreamState::Buffering, .bufferingPercent = 40}, false,
                   "Buffering 40%"},
        StatusCase{"buffering_in_the_pack", {.state = StreamState::Buffering, .bufferingPercent = 40}, true,
                   "Puffern 40 %"},
        StatusCase{"word_the_pack_lacks_stays_english", {.state = StreamState::Stopped}, true, "Stopped"},
        StatusCase{"failure_in_the_pack",
                   {.state = StreamState::Failed,
                    .failure = {.reason = FailureReason::HttpError, .detail = QStringLiteral("404")}},
                   true, "Fehler: HTTP-Fehler 404 (Nicht gefunden)"},
        StatusCase{"status_the_pack_lacks_in_english",
                   {.state = StreamState::Failed,
                    .failure = {.reason = FailureReason::HttpError, .detail = QStringLiteral("503")}},
                   true, "Fehler: HTTP-Fehler 503 (Service Unavailable)"},
        StatusCase{"uncommon_status_as_its_number",
                   {.state = StreamState::Failed,
                    .failure = {.reason = FailureReason::HttpError, .detail = QStringLiteral("418")}},
                   true, "Fehler: HTTP-Fehler 418"},
        StatusCase{"deadline_in_the_pack",
                   {.state = StreamState::Failed, .failure = {.reason = FailureReason::NoPictureInTime, .seconds = 8}},
                   true, "Fehler: kein Bild nach 8 s"},
        StatusCase{"reason_the_pack_lacks_stays_english_in_its_words",
                   {.state = StreamState::Failed, .failure = {.reason = FailureReason::ConnectionRefused}}, true,
                   "Fehler: the server refused the connection"},
        StatusCase{"failure_in_english",
                   {.state = StreamState::Failed, .failure = {.reason = FailureReason::Stalled, .seconds = 8}}, false,
                   "Failed: the stream stalled: no data for 8 seconds"}),
    [](const testing::TestParamInfo<StatusCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vantelo
