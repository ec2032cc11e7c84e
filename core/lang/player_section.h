// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lang/pack_section.h"

namespace vantelo {

// The player's own words, apart from the reasons a stream fails: the control
// bar's tooltips and the names a screen reader says, and the status line.
enum class PlayerText {
    Play,
    Pause,
    Stop,
    Mute,
    SoundOn,
    Volume,
    FullScreen,
    Picture,
    PictureDescription,
    Connecting,
    Buffering,
    Playing,
    PlayingPictureOnly,
    Paused,
    Stopped,
    Interrupted,
    Failed,
};

// Each text's entry name and its English. {percent} and {reason} are filled in.
constexpr NamedText TextOf(PlayerText text)
{
    switch (text) {
    case PlayerText::Play: return {"Play", "Play"};
    case PlayerText::Pause: return {"Pause", "Pause"};
    case PlayerText::Stop: return {"Stop", "Stop"};
    case PlayerText::Mute: return {"Mute", "Mute"};
    case PlayerText::SoundOn: return {"SoundOn", "Sound on"};
    case PlayerText::Volume: return {"Volume", "Volume"};
    case PlayerText::FullScreen: return {"FullScreen", "Full screen"};
    case PlayerText::Picture: return {"Picture", "Picture"};
    case PlayerText::PictureDescription:
        return {"PictureDescription", "The channel playing. Double-click for full screen, right-click for the menu."};
    case PlayerText::Connecting: return {"Connecting", "Connecting…"};
    case PlayerText::Buffering: return {"Buffering", "Buffering {percent}%"};
    case PlayerText::Playing: return {"Playing", "Playing"};
    case PlayerText::PlayingPictureOnly:
        return {"PlayingPictureOnly", "Playing; no sound device: playing the picture only"};
    case PlayerText::Paused: return {"Paused", "Paused"};
    case PlayerText::Stopped: return {"Stopped", "Stopped"};
    case PlayerText::Interrupted: return {"Interrupted", "The stream was interrupted"};
    case PlayerText::Failed: return {"Failed", "Failed: {reason}"};
    }
    return {};
}

// Why a stream failed, as the status line names it.
enum class FailureReason {
    HttpError,
    ConnectionRefused,
    HostNotFound,
    ServerSilent,
    UnsupportedFormat,
    EngineError,
    NothingToPlay,
    NoPictureInTime,
    Stalled,
    CertificateInvalid,
    PlaylistTooLarge,
    NoSoundDevice,
};

// The words of each reason. {detail} and {seconds} stand for the failure's
// own facts.
constexpr NamedText TextOf(FailureReason reason)
{
    switch (reason) {
    case FailureReason::HttpError: return {"HttpError", "HTTP error {detail}"};
    case FailureReason::ConnectionRefused: return {"ConnectionRefused", "the server refused the connection"};
    case FailureReason::HostNotFound: return {"HostNotFound", "the server's name could not be found"};
    case FailureReason::ServerSilent: return {"ServerSilent", "time-out: the server did not answer"};
    case FailureReason::UnsupportedFormat: return {"UnsupportedFormat", "unsupported format"};
    case FailureReason::EngineError: return {"EngineError", "the stream could not be opened ({detail})"};
    case FailureReason::NothingToPlay: return {"NothingToPlay", "the stream held no picture or sound"};
    case FailureReason::NoPictureInTime: return {"NoPictureInTime", "time-out: no picture within {seconds} seconds"};
    case FailureReason::Stalled: return {"Stalled", "the stream stalled: no data for {seconds} seconds"};
    case FailureReason::CertificateInvalid:
        return {"CertificateInvalid", "the server's certificate is not valid: {detail}"};
    case FailureReason::PlaylistTooLarge: return {"PlaylistTooLarge", "the stream's playlist is too large"};
    case FailureReason::NoSoundDevice: return {"NoSoundDevice", "no sound device to play its sound on"};
    }
    return {};
}

// The common HTTP statuses, which the pack words itself: a server's own
// reason phrase is English (or anything it likes), so it is never shown. Any
// other status is given as its number alone.
enum class HttpStatusText {
    BadRequest,
    Unauthorized,
    Forbidden,
    NotFound,
    Gone,
    TooManyRequests,
    UnavailableForLegalReasons,
    ServerError,
    BadGateway,
    ServiceUnavailable,
    GatewayTimeout,
};

constexpr NamedText TextOf(HttpStatusText status)
{
    switch (status) {
    case HttpStatusText::BadRequest: return {"Http400", "Bad Request"};
    case HttpStatusText::Unauthorized: return {"Http401", "Unauthorized"};
    case HttpStatusText::Forbidden: return {"Http403", "Forbidden"};
    case HttpStatusText::NotFound: return {"Http404", "Not Found"};
    case HttpStatusText::Gone: return {"Http410", "Gone"};
    case HttpStatusText::TooManyRequests: return {"Http429", "Too Many Requests"};
    case HttpStatusText::UnavailableForLegalReasons: return {"Http451", "Unavailable For Legal Reasons"};
    case HttpStatusText::ServerError: return {"Http500", "Internal Server Error"};
    case HttpStatusText::BadGateway: return {"Http502", "Bad Gateway"};
    case HttpStatusText::ServiceUnavailable: return {"Http503", "Service Unavailable"};
    case HttpStatusText::GatewayTimeout: return {"Http504", "Gateway Timeout"};
    }
    return {};
}

// The player's section: the bar and the status line, every reason, then the
// words of the common HTTP statuses.
inline constexpr auto kPlayerTexts =
    JoinTexts(JoinTexts(EveryText<PlayerText>(), EveryText<FailureReason>()), EveryText<HttpStatusText>());
inline constexpr PackSection kPlayerSection{"Player", kPlayerTexts};

}  // namespace vantelo
