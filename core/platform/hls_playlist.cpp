// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/hls_playlist.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <QUrl>

namespace vantelo {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// A number that does not fit in 64 bits is no number: it must not wrap round
// into a small one, nor win a comparison.
std::optional<std::uint64_t> Number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The value of NAME in an attribute list such as
// BANDWIDTH=800000,CODECS="avc1.4d401f,mp4a.40.2",RESOLUTION=640x360.
// Quoted values may hold commas, so the list is walked, not split.
std::optional<std::string_view> Attribute(std::string_view list, std::string_view name)
{
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t equals = list.find('=', at);
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = Trimmed(list.substr(at, equals - at));
        std::size_t valueStart = equals + 1;
        std::size_t valueEnd = 0;
        std::size_t next = 0;
        if (valueStart < list.size() && list[valueStart] == '"') {
            ++valueStart;
            valueEnd = list.find('"', valueStart);
            if (valueEnd == std::string_view::npos)
                valueEnd = list.size();
            next = list.find(',', valueEnd);
        } else {
            valueEnd = list.find(',', valueStart);
            if (valueEnd == std::string_view::npos)
                valueEnd = list.size();
            next = valueEnd;
        }
        if (key == name)
            return list.substr(valueStart, valueEnd - valueStart);
        if (next == std::string_view::npos)
            return std::nullopt;
        at = next + 1;
    }
    return std::nullopt;
}

// True when one of the codecs is a video codec. The sample-entry names of
// H.264, H.265, VP9, AV1 and MPEG-4 video; what follows the name is its profile.
bool CodecsHaveVideo(std::string_view codecs)
{
    static constexpr std::array<std::string_view, 7> kVideo = {"avc1", "avc3", "hvc1", "hev1", "vp09", "av01", "mp4v"};
    while (!codecs.empty()) {
        const std::size_t comma = codecs.find(',');
        std::string_view codec = codecs.substr(0, comma);
        codec.remove_prefix(std::min(codec.size(), codec.find_first_not_of(kWhiteSpace)));
        for (const std::string_view video : kVideo) {
            if (codec.starts_with(video))
                return true;
        }
        codecs = comma == std::string_view::npos ? std::string_view() : codecs.substr(comma + 1);
    }
    return false;
}

HlsVariant VariantOf(std::string_view attributes)
{
    HlsVariant variant;
    if (const auto bandwidth = Attribute(attributes, "BANDWIDTH"))
        variant.bandwidth = Number(*bandwidth).value_or(0);
    const auto codecs = Attribute(attributes, "CODECS");
    variant.hasVideo = !codecs || codecs->empty() || CodecsHaveVideo(*codecs);
    return variant;
}

}  // namespace

bool StartsLikePlaylist(std::string_view bytes)
{
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    return Trimmed(bytes).starts_with("#EXTM3U");
}

HlsPlaylist ParseHlsPlaylist(std::string_view text, bool truncated)
{
    if (truncated) {
        const std::size_t lastEnd = text.rfind('\n');
        text = lastEnd == std::string_view::npos ? std::string_view() : text.substr(0, lastEnd + 1);
    }
    // Not a line of its own: left there, the header would read as a segment.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    HlsPlaylist playlist;
    std::optional<HlsVariant> awaitingUri;  // an #EXT-X-STREAM-INF names its playlist on the next line
    bool encrypted = false;
    std::optional<HlsByteRange> pendingRange;
    std::uint64_t nextRangeOffset = 0;  // a range without @offset follows the previous one
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        if (line.front() == '#') {
            if (line.starts_with("#EXT-X-STREAM-INF:")) {
                awaitingUri = VariantOf(line.substr(18));
            } else if (line.starts_with("#EXT-X-MEDIA:")) {
                const auto uri = Attribute(line.substr(13), "URI");
                if (uri && !uri->empty())
                    playlist.renditions.push_back({std::string(*uri)});
            } else if (line.starts_with("#EXT-X-KEY:")) {
                const auto method = Attribute(line.substr(11), "METHOD");
                encrypted = method && *method != "NONE";
            } else if (line.starts_with("#EXT-X-BYTERANGE:")) {
                const std::string_view range = line.substr(17);
                const std::size_t at = range.find('@');
                const auto length = Number(range.substr(0, at));
                const auto offset =
                    at == std::string_view::npos ? std::optional(nextRangeOffset) : Number(range.substr(at + 1));
                if (length && offset)
                    pendingRange = HlsByteRange{*offset, *length};
            } else if (line == "#EXT-X-ENDLIST") {
                playlist.endList = true;
            }
            continue;
        }
        if (awaitingUri) {
            awaitingUri->uri = line;
            playlist.variants.push_back(std::move(*awaitingUri));
            awaitingUri.reset();
            continue;
        }
        if (pendingRange)
            nextRangeOffset = pendingRange->offset + pendingRange->length;
        playlist.segments.push_back({std::string(line), encrypted, pendingRange});
        pendingRange.reset();
    }
    return playlist;
}

bool IsHlsAddress(const QUrl& url)
{
    const bool http = url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https");
    return http && (url.path().endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive) ||
                    url.path().endsWith(QStringLiteral(".m3u"), Qt::CaseInsensitive));
}

}  // namespace vantelo
