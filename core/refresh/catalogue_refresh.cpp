// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/refresh/catalogue_refresh.h"

#include <memory>
#include <set>

#include "core/catalogue/channel_address.h"
#include "core/platform/trust_bundle.h"
#include "core/refresh/public_stream_list.h"

namespace vantelo {
namespace {

// Deleter for TemporaryFile. Closing a file made by std::tmpfile also removes it, so each return
// path of FetchAndRead discards the downloaded list.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TemporaryFile = std::unique_ptr<std::FILE, FileCloser>;

// One list, downloaded into a temporary file that vanishes with it and read
// from there: the list is never in memory as a whole.
template <typename Read>
bool FetchAndRead(const std::string& source, const QString& caFile, const RefreshLimits& limits, Read read,
                  std::string& error)
{
    // std::tmpfile gives an anonymous read-write file, or null when none can be created.
    const TemporaryFile file(std::tmpfile());
    if (!file) {
        error = "no room for the list";
        return false;
    }
    // DownloadList leaves the file position at the end of what it wrote.
    if (!DownloadList(source, file.get(), caFile, limits.probe.stop, limits.download, error))
        return false;
    // Rewinding is required so the reader starts at byte 0; without it the reader would hit end of
    // file at once and see an empty list.
    std::rewind(file.get());
    // The reader sets error itself when it returns false.
    return read(file.get(), error);
}

// A channel's candidates: the address it played before, then the list's, each once.
std::vector<PublicStream> CandidatesOf(const std::vector<ChannelCode>& codes,
                                       const std::map<ChannelCode, FoundAddress>& previous,
                                       const std::vector<PublicStream>& listed)
{
    // Only the first code with a kept address adds a candidate, so a group gets at most one
    // previous address even when several of its codes have one. It always comes first, at index 0,
    // so it is probed in round 0.
    std::vector<PublicStream> candidates;
    for (const ChannelCode code : codes) {
        const auto kept = previous.find(code);
        if (kept != previous.end()) {
            candidates.push_back({kept->second.address.toStdString(), kept->second.referrer.toStdString(),
                                  kept->second.userAgent.toStdString()});
            break;
        }
    }
    // List entries fill the rest up to kMaxAlternativesPerChannel. Only the front is compared,
    // because ReadPublicStreams already keeps each address once per channel. Example: kept A,
    // listed [A, B] gives [A, B].
    for (const PublicStream& stream : listed) {
        if (candidates.size() >= kMaxAlternativesPerChannel)
            break;
        if (candidates.empty() || candidates.front().address != stream.address)
            candidates.push_back(stream);
    }
    return candidates;
}

// Returns the stored entry of any code in the group whose address equals the winning one. The
// caller reuses it so a re-found address keeps its original foundAt and source. Null means the
// winner is new.
const FoundAddress* PreviousOf(const std::vector<ChannelCode>& codes, const std::map<ChannelCode, FoundAddress>& previous,
                               const std::string& address)
{
    for (const ChannelCode code : codes) {
        const auto kept = previous.find(code);
        if (kept != previous.end() && kept->second.address.toStdString() == address)
            return &kept->second;
    }
    return nullptr;
}

// A null stop pointer means the refresh is never stopped.
bool Stopped(const RefreshLimits& limits) { return limits.probe.stop != nullptr && limits.probe.stop->load(); }

}  // namespace

CatalogueSources BuiltCatalogueSources() { return {VANTELO_CATALOGUE_SOURCE_URL, VANTELO_CATALOGUE_BLOCKLIST_URL}; }

CatalogueSources WithEnvironment(CatalogueSources sources)
{
    // An empty variable counts as unset, so the build's address stays.
    if (const QByteArray streams = qgetenv(kCatalogueSourceVariable); !streams.isEmpty())
        sources.streams = streams.toStdString();
    if (const QByteArray blocklist = qgetenv(kCatalogueBlocklistVariable); !blocklist.isEmpty())
        sources.blocklist = blocklist.toStdString();
    return sources;
}

// Returns "?" only for a value outside the listed enumerators.
std::string_view RefreshVerdictName(RefreshVerdict verdict)
{
    switch (verdict) {
    case RefreshVerdict::Found: return "found";
    case RefreshVerdict::NoneAnswered: return "none-answered";
    case RefreshVerdict::NoAlternative: return "no-alternative";
    case RefreshVerdict::Blocklisted: return "blocklisted";
    case RefreshVerdict::ListUnavailable: return "list-unavailable";
    }
    return "?";
}

// Every code whose verdict is not Ok and that IsValidChannelCode accepts is kept. Codes that share
// an id land in one vector, in the order of check.outcomes.
std::map<std::string, std::vector<ChannelCode>> DeadChannelsById(const StreamCheckResults& check,
                                                                 const AddressTable& table)
{
    std::map<std::string, std::vector<ChannelCode>> dead;
    for (const auto& [code, outcome] : check.outcomes) {
        if (outcome.verdict != Verdict::Ok && IsValidChannelCode(code))
            dead[ChannelSourceId(code, table).toStdString()].push_back(code);
    }
    return dead;
}

// Fetches at most two lists, runs the probe rounds, then gives every code in deadById a verdict.
RefreshResult RefreshDeadChannels(const std::map<std::string, std::vector<ChannelCode>>& deadById,
                                  const std::map<ChannelCode, FoundAddress>& previous, const CatalogueSources& sources,
                                  const RefreshLimits& limits, const QDateTime& now)
{
    RefreshResult result;
    // The empty id is left out, so the lists are filtered only for real ids. If no dead channel
    // has an id, nothing is fetched, and error stays empty.
    std::set<std::string> wanted;
    for (const auto& [id, codes] : deadById) {
        if (!id.empty())
            wanted.insert(id);
    }

    const TrustBundle trust(CurrentTrustStore());
    std::set<std::string> blocked;
    PublicStreams listed;
    std::string error;
    // The && chain short-circuits. The stream list is fetched only after the blocklist was read,
    // and error holds the message of whichever fetch failed.
    const bool listsRead =
        !wanted.empty() &&
        FetchAndRead(sources.blocklist, trust.file(), limits,
                     [&](std::FILE* file, std::string& why) { return ReadBlocklist(file, wanted, blocked, why); },
                     error) &&
        FetchAndRead(sources.streams, trust.file(), limits,
                     [&](std::FILE* file, std::string& why) { return ReadPublicStreams(file, wanted, listed, why); },
                     error);
    // A list that could not be read leaves nothing (its reader's promise); a
    // blocklist read before the stream list failed still withdraws its channels.
    if (!listsRead)
        result.listError = error;  // empty when nothing was asked

    // Each round asks one more candidate of every channel still without an address.
    std::map<std::string, std::vector<PublicStream>> candidates;
    // Blocked ids get no candidates. When the stream list failed, an id still gets its kept
    // previous address as its only candidate.
    for (const auto& [id, codes] : deadById) {
        if (blocked.contains(id))
            continue;
        const auto found = listed.find(id);
        candidates[id] = CandidatesOf(codes, previous, found != listed.end() ? found->second : std::vector<PublicStream>());
    }
    std::map<std::string, PublicStream> answered;
    // Round r probes candidate r of every id that has not answered yet. The loop ends on stop,
    // after kMaxAlternativesPerChannel rounds, or when no id has a candidate left.
    for (std::size_t round = 0; round < kMaxAlternativesPerChannel && !Stopped(limits); ++round) {
        std::vector<ProbeTarget> targets;
        std::map<ChannelCode, std::string> idOfTarget;
        for (const auto& [id, streams] : candidates) {
            if (round >= streams.size() || answered.contains(id))
                continue;
            // Each id is probed once, through its first code. The answer is later given to every
            // code of the id.
            const ChannelCode code = deadById.at(id).front();
            idOfTarget[code] = id;
            targets.push_back({code, streams[round].address, streams[round].referrer, streams[round].userAgent});
        }
        if (targets.empty())
            break;
        // Results come back keyed by code, and idOfTarget maps each one back to its id. emplace
        // cannot replace an id that already answered.
        for (const ProbeResult& probed : Probe(limits.probe).Run(targets)) {
            if (probed.verdict == Verdict::Ok)
                answered.emplace(idOfTarget[probed.code], candidates[idOfTarget[probed.code]][round]);
        }
    }

    // Precedence: Found, then Blocklisted, then ListUnavailable, then NoneAnswered, otherwise
    // NoAlternative. Example: the stream list failed and the kept address answered, so Found; had
    // it not answered, ListUnavailable.
    for (const auto& [id, codes] : deadById) {
        RefreshVerdict verdict = RefreshVerdict::NoAlternative;
        if (const auto stream = answered.find(id); stream != answered.end()) {
            verdict = RefreshVerdict::Found;
            const FoundAddress* before = PreviousOf(codes, previous, stream->second.address);
            const FoundAddress found = before != nullptr
                                           ? *before
                                           : FoundAddress{QString::fromStdString(stream->second.address),
                                                          QString::fromStdString(stream->second.referrer),
                                                          QString::fromStdString(stream->second.userAgent), now,
                                                          QString::fromStdString(sources.streams)};
            // Each code of the id gets the same entry. A code whose earlier address was not
            // re-found gets no entry in result.found, so its old address is dropped.
            for (const ChannelCode code : codes)
                result.found[code] = found;
        } else if (blocked.contains(id)) {
            verdict = RefreshVerdict::Blocklisted;
        } else if (!result.listError.empty()) {
            verdict = RefreshVerdict::ListUnavailable;
        } else if (!candidates[id].empty()) {
            verdict = RefreshVerdict::NoneAnswered;
        }
        for (const ChannelCode code : codes)
            result.verdicts[code] = verdict;
    }
    return result;
}

}  // namespace vantelo
