// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>

#include <QString>

#include "core/catalogue/channel_code.h"
#include "core/refresh/found_address.h"

namespace vantelo {

// The addresses found for dead channels, in the app-data folder beside
// StreamCheck.xml:
//
//   <FoundAddresses>
//       <Channel id="262144" address="https://..." referrer="" userAgent=""
//                found="2026-12-12T18:04:00Z" source="https://..." />
//   </FoundAddresses>
inline const QString kFoundAddressesFileName = QStringLiteral("FoundAddresses.xml");

// The catalogue has 408 channels; a hostile file with more is refused.
inline constexpr int kMaxFoundAddresses = 512;
inline constexpr qsizetype kMaxFoundSourceBytes = 1024;
// Room for one element whose every text is characters XML escapes (six bytes each).
inline constexpr qint64 kMaxFoundAddressEntryBytes = 256 + 6 * (1024 + 512 + 512 + kMaxFoundSourceBytes);
inline constexpr qint64 kMaxFoundAddressesFileBytes = 1024 + kMaxFoundAddresses * kMaxFoundAddressEntryBytes;

// Reads the file. False, with found empty, when it is missing, beyond its
// bounds or does not parse. An entry is skipped unless it names a catalogue
// channel, an http or https address within its bound, usable headers and a
// valid date: nothing read from the file can make the program play anything
// else. Of two entries for one channel the first counts.
bool LoadFoundAddresses(const QString& path, std::map<ChannelCode, FoundAddress>& found);

// Writes the file anew through a temporary file and a rename.
bool SaveFoundAddresses(const QString& path, const std::map<ChannelCode, FoundAddress>& found);

}  // namespace vantelo
