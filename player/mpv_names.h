// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// mpv's property, option and command names, written once.
namespace vantelo::mpv_names {

// Observed on every engine handle; only the shown engine's pause, mute and volume changes reach
// the control bar.
inline constexpr const char* kPause = "pause";
inline constexpr const char* kMute = "mute";
// Read as a double from 0 to 100 and rounded to the nearest whole percent, so 42.6 shows as 43.
inline constexpr const char* kVolume = "volume";
// Set to the opposite of stretch-to-fit.
inline constexpr const char* kVideoUnscaled = "video-unscaled";
inline constexpr const char* kPausedForCache = "paused-for-cache";
inline constexpr const char* kCacheBufferingState = "cache-buffering-state";
inline constexpr const char* kTimePos = "time-pos";
inline constexpr const char* kVideoWidth = "video-params/w";
inline constexpr const char* kVideoHeight = "video-params/h";
// Set to "no" when the render context fails, so the sound can play without a picture.
inline constexpr const char* kVideoTrack = "vid";
// Set only to an id that the track list currently lists as an audio track.
inline constexpr const char* kAudioTrack = "aid";
inline constexpr const char* kTrackList = "track-list";
// When unreadable, the estimated rate is used instead, then -1.
inline constexpr const char* kFramesPerSecond = "container-fps";
inline constexpr const char* kEstimatedFramesPerSecond = "estimated-vf-fps";
inline constexpr const char* kVideoFormat = "video-format";
inline constexpr const char* kAudioCodecName = "audio-codec-name";
// Added to the audio bitrate; either one alone still gives a total.
inline constexpr const char* kVideoBitrate = "video-bitrate";
inline constexpr const char* kAudioBitrate = "audio-bitrate";
inline constexpr const char* kCacheDuration = "demuxer-cache-duration";
inline constexpr const char* kFramesDropped = "frame-drop-count";
inline constexpr const char* kDecoderFramesDropped = "decoder-frame-drop-count";
inline constexpr const char* kDecodingThreads = "vd-lavc-threads";
inline constexpr const char* kHardwareDecoding = "hwdec";
inline constexpr const char* kHardwareDecodingInterop = "gpu-hwdec-interop";
inline constexpr const char* kTlsVerify = "tls-verify";
inline constexpr const char* kTlsCaFile = "tls-ca-file";

// Sent as a named-argument map with the "replace" flag.
inline constexpr const char* kLoadFile = "loadfile";
inline constexpr const char* kStop = "stop";

}  // namespace vantelo::mpv_names
