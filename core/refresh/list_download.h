// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include <QString>

namespace vantelo {

// What reading one of the public lists may take. The stream list is tens of
// megabytes; anything past the bound is no list of ours.
struct ListDownloadLimits {
    std::int64_t maxBytes = 64 * 1024 * 1024;  // counted after decompression
    std::chrono::milliseconds deadline{30000};  // for the whole answer, a trickle included
};

// Whether a source names a file rather than an address: a path, or a file: URL.
bool IsListFile(const std::string& source);

// Copies the list named by source into the file into: an http or https
// address (redirects within http and https, at most five; certificates
// checked against caFile, the bundle every other request of the program
// trusts; a compressed answer inflated and counted as inflated), or a local
// regular file (a pipe or device refused unread). False, with error set for
// people, when the source cannot be read in full within the limits or stop
// is set meanwhile; what was written then is no list.
bool DownloadList(const std::string& source, std::FILE* into, const QString& caFile,
                  const std::atomic<bool>* stop, const ListDownloadLimits& limits, std::string& error);

}  // namespace vantelo
