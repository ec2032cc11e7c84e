// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <QDateTime>

#include "core/catalogue/address_table.h"
#include "core/catalogue/channel_code.h"
#include "core/probe/probe.h"
#include "core/probe/stream_check_results.h"
#include "core/refresh/found_address.h"
#include "core/refresh/list_download.h"

namespace vantelo {

// Where the public channel database's lists come from: an http or https
// address, or a file. Empty: not asked.
struct CatalogueSources {
    std::string streams;
    std::string blocklist;
};

// Either names a URL or a file path and replaces the build's address at run
// time, for tests and mirrors.
inline constexpr char kCatalogueSourceVariable[] = "VANTELO_CATALOGUE_SOURCE";
inline constexpr char kCatalogueBlocklistVariable[] = "VANTELO_CATALOGUE_BLOCKLIST";

// The addresses the program was built with.
CatalogueSources BuiltCatalogueSources();
// The given sources, each replaced by its environment variable when that is set.
CatalogueSources WithEnvironment(CatalogueSources sources);

// What became of one dead channel.
enum class RefreshVerdict {
    Found,            // an alternative answered: the channel plays it
    NoneAnswered,     // alternatives were tried, none answered
    NoAlternative,    // the list knows no other stream of it (or the channel has no id)
    Blocklisted,      // withdrawn at its owner's request: never given another address
    ListUnavailable,  // the lists could not be read; a kept address was checked again
};

// The names the catalogue tool prints; scripts match on them.
std::string_view RefreshVerdictName(RefreshVerdict verdict);

// The dead channels of a check, grouped by their id in the public database
// (a channel listed under its genre and its country has two codes and one
// id); channels without an id are grouped under "".
std::map<std::string, std::vector<ChannelCode>> DeadChannelsById(const StreamCheckResults& check,
                                                                 const AddressTable& table);

struct RefreshLimits {
    ProbeOptions probe;  // as the check asks, its hold and stop included
    ListDownloadLimits download;
};

struct RefreshResult {
    std::map<ChannelCode, FoundAddress> found;
    std::map<ChannelCode, RefreshVerdict> verdicts;  // one for every dead channel
    std::string listError;                           // why the lists could not be read; empty when they were
};

// Finds an address for each dead channel: reads the blocklist and the stream
// list once (nothing is fetched when nothing is dead), and checks each
// channel's alternatives in the list's order, at most
// kMaxAlternativesPerChannel, the first that answers winning. An address
// found before (previous) is tried first and keeps its date while it
// answers; one that no longer answers is dropped. Runs on the calling thread,
// which it holds for the network's time.
RefreshResult RefreshDeadChannels(const std::map<std::string, std::vector<ChannelCode>>& deadById,
                                  const std::map<ChannelCode, FoundAddress>& previous, const CatalogueSources& sources,
                                  const RefreshLimits& limits, const QDateTime& now);

}  // namespace vantelo
