// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QUrl;

namespace vantelo {

// The one reader of HLS playlists, for the player's choice of a variant and
// for the probe's walk to a segment. Addresses stay as written: relative ones
// are resolved by whoever follows them, against the playlist's own address.

struct HlsVariant {
    std::string uri;
    std::uint64_t bandwidth = 0;  // bits per second; 0 when none is given, or one beyond 64 bits
    bool hasVideo = true;         // by its CODECS; a variant that names no codecs may carry video
};

// An EXT-X-MEDIA rendition with a playlist of its own: sound or pictures that
// the variants take from there rather than carry themselves.
struct HlsRendition {
    std::string uri;
};

struct HlsByteRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct HlsSegment {
    std::string uri;
    bool encrypted = false;  // an #EXT-X-KEY other than METHOD=NONE applies
    std::optional<HlsByteRange> byteRange;
};

// A master's variants and renditions, or a media playlist's segments and
// whether it is finished (video on demand).
struct HlsPlaylist {
    std::vector<HlsVariant> variants;  // not empty: a master playlist
    std::vector<HlsRendition> renditions;
    std::vector<HlsSegment> segments;
    bool endList = false;
    bool isMaster() const { return !variants.empty(); }
};

// True when the bytes start like a playlist: "#EXTM3U", after an optional
// byte-order mark and white space.
bool StartsLikePlaylist(std::string_view bytes);

// Reads a playlist line by line (LF or CR LF), whatever comes before its
// header. When truncated (the reader stopped reading), a last line without its
// line end is dropped, as it may be cut.
HlsPlaylist ParseHlsPlaylist(std::string_view text, bool truncated = false);

// An http or https address whose path ends in .m3u8 or .m3u, in any case: an
// HLS playlist by its name, before anything of it is read.
bool IsHlsAddress(const QUrl& url);

}  // namespace vantelo
