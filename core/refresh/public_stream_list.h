// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantelo {

// Alternatives kept per channel: more are never tried.
inline constexpr std::size_t kMaxAlternativesPerChannel = 8;
// An address, referrer or user agent longer than these is no usable entry;
// real ones are under 300 characters.
inline constexpr std::size_t kMaxAlternativeAddressBytes = 1024;
inline constexpr std::size_t kMaxAlternativeHeaderBytes = 512;
// Deeper than any list of objects needs; the parser itself keeps its levels on
// the heap, so this only ends a hostile list early.
inline constexpr int kMaxPublicListDepth = 16;

// One stream of a channel in the public channel database.
struct PublicStream {
    std::string address;
    std::string referrer;   // empty when none is named or it is unusable
    std::string userAgent;  // likewise

    bool operator==(const PublicStream& other) const = default;
};

// The database's streams of the channels asked for, in the list's order,
// at most kMaxAlternativesPerChannel each, http and https addresses only.
using PublicStreams = std::map<std::string, std::vector<PublicStream>>;

// Reads the database's stream list, a JSON array of objects
//   { "channel": id, "url": address, "http_referrer" or "referrer": text|null,
//     "user_agent": text|null, ... }
// as a stream of events, never as a whole document: only the fields above of
// channels in wanted are kept. Every other field, and an entry whose channel
// is missing, null or not a string, is passed over; a field of the wrong type
// counts as missing. False, with error set and streams empty, when the text is
// not one whole JSON array or nests beyond kMaxPublicListDepth.
bool ReadPublicStreams(std::FILE* file, const std::set<std::string>& wanted, PublicStreams& streams,
                       std::string& error);

// Reads the database's blocklist, a JSON array of { "channel": id, ... }:
// which of the wanted channels were withdrawn at their owners' request.
bool ReadBlocklist(std::FILE* file, const std::set<std::string>& wanted, std::set<std::string>& blocked,
                   std::string& error);

// Whether a referrer or user agent may be sent: one line within its bound.
bool IsUsableHeader(const std::string& value);

// Whether an address is one the program would play from the list: http or
// https with a host, no control characters or spaces, within its bound.
bool IsPlayableAlternative(const std::string& address);

}  // namespace vantelo
