// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lang/pack_section.h"

namespace vantelo {

// The words of the stream information over the picture (key I) and of the
// sound track choice (key A).
enum class StreamInfoText {
    Title,
    PictureSize,
    PictureSizeValue,
    FrameRate,
    FrameRateValue,
    VideoCodec,
    AudioCodec,
    Bitrate,
    BitrateValue,
    Variant,
    VariantValue,
    Buffered,
    BufferedValue,
    FramesDropped,
    AudioTrack,
    AudioTrackNumber,
    OneAudioTrack,
    NoAudioTrack,
};

// {width}, {height}, {rate}, {kbits}, {number}, {count}, {seconds} and {track}
// are filled in.
constexpr NamedText TextOf(StreamInfoText text)
{
    switch (text) {
    case StreamInfoText::Title: return {"Title", "Stream information"};
    case StreamInfoText::PictureSize: return {"PictureSize", "Picture"};
    case StreamInfoText::PictureSizeValue: return {"PictureSizeValue", "{width} × {height}"};
    case StreamInfoText::FrameRate: return {"FrameRate", "Frame rate"};
    case StreamInfoText::FrameRateValue: return {"FrameRateValue", "{rate} frames/s"};
    case StreamInfoText::VideoCodec: return {"VideoCodec", "Video codec"};
    case StreamInfoText::AudioCodec: return {"AudioCodec", "Audio codec"};
    case StreamInfoText::Bitrate: return {"Bitrate", "Bitrate"};
    case StreamInfoText::BitrateValue: return {"BitrateValue", "{kbits} kbit/s"};
    case StreamInfoText::Variant: return {"Variant", "HLS variant"};
    case StreamInfoText::VariantValue: return {"VariantValue", "{number} of {count}"};
    case StreamInfoText::Buffered: return {"Buffered", "Buffered"};
    case StreamInfoText::BufferedValue: return {"BufferedValue", "{seconds} s"};
    case StreamInfoText::FramesDropped: return {"FramesDropped", "Frames dropped"};
    case StreamInfoText::AudioTrack: return {"AudioTrack", "Sound track: {track}"};
    case StreamInfoText::AudioTrackNumber: return {"AudioTrackNumber", "Track {number} of {count}"};
    case StreamInfoText::OneAudioTrack: return {"OneAudioTrack", "This channel has one sound track"};
    case StreamInfoText::NoAudioTrack: return {"NoAudioTrack", "This channel has no sound track"};
    }
    return {};
}

inline constexpr auto kStreamInfoTexts = EveryText<StreamInfoText>();
inline constexpr PackSection kStreamInfoSection{"StreamInfo", kStreamInfoTexts};

}  // namespace vantelo
