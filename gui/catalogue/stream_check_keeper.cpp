// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/catalogue/stream_check_keeper.h"

#include <QDateTime>
#include <QDir>

#include "core/probe/catalogue_targets.h"
#include "core/playlists/own_channel_code.h"
#include "core/probe/stream_check_store.h"
#include "core/refresh/found_address_store.h"

namespace vantelo {

StreamCheckKeeper::StreamCheckKeeper(QString appDataFolder, const AddressTable& table,
                                     std::function<bool()> isPlayerOpening, StreamCheckLimits limits,
                                     CatalogueSources sources)
    : m_appDataFolder(std::move(appDataFolder)),
      m_table(table),
      m_sources(std::move(sources)),
      m_checker(std::make_unique<StreamChecker>(
          [this, &table] {
              std::vector<ProbeTarget> targets = CatalogueTargets(table);
              targets.insert(targets.end(), m_ownTargetsNow.begin(), m_ownTargetsNow.end());
              return targets;
          },
          std::move(isPlayerOpening), limits, nullptr,
          [this](StreamCheckResults& results, const ProbeOptions& options) { LookUpDeadChannels(results, options); }))
{
    connect(m_checker.get(), &StreamChecker::finished, this, &StreamCheckKeeper::OnCheckFinished);
}

StreamCheckKeeper::~StreamCheckKeeper() = default;

QString StreamCheckKeeper::FilePath() const { return m_appDataFolder + QLatin1Char('/') + kStreamCheckFileName; }

QString StreamCheckKeeper::FoundAddressesPath() const
{
    return m_appDataFolder + QLatin1Char('/') + kFoundAddressesFileName;
}

namespace {

// What StreamCheck.xml is to hold: the catalogue's channels.
StreamCheckResults CatalogueOutcomes(StreamCheckResults results)
{
    std::erase_if(results.outcomes, [](const auto& outcome) { return IsOwnChannelCode(outcome.first); });
    return results;
}

}  // namespace

void StreamCheckKeeper::Load()
{
    LoadStreamCheck(FilePath(), m_results);
    // A hand-made file's own codes would name channels of this run by chance.
    m_results = CatalogueOutcomes(m_results);
    LoadFoundAddresses(FoundAddressesPath(), m_results.found);
    // A found address stands in only for an own address that did not answer.
    std::erase_if(m_results.found, [this](const auto& found) {
        const StreamCheckOutcome* outcome = m_results.OutcomeOf(found.first);
        return outcome == nullptr || outcome->verdict == Verdict::Ok;
    });
}

void StreamCheckKeeper::CheckIfStale()
{
    const QByteArray refused = qgetenv(kNoStreamCheckVariable);
    if ((refused.isEmpty() || refused == "0") && m_results.IsStale(QDateTime::currentDateTimeUtc()))
        Check();
}

void StreamCheckKeeper::Check()
{
    if (!m_checker || m_checker->isRunning())
        return;
    m_ownTargetsNow = m_ownTargets ? m_ownTargets() : std::vector<ProbeTarget>();
    m_ownGenerationChecked = m_ownGeneration;
    m_foundBefore = m_results.found;
    m_checker->Start();
}

void StreamCheckKeeper::MoveOwnOutcomes(const std::function<ChannelCode(ChannelCode)>& newCodeOf)
{
    ++m_ownGeneration;
    std::map<ChannelCode, StreamCheckOutcome> moved;
    for (auto& [code, outcome] : m_results.outcomes) {
        const ChannelCode now = IsOwnChannelCode(code) ? newCodeOf(code) : code;
        if (now != 0)
            moved.emplace(now, std::move(outcome));
    }
    m_results.outcomes = std::move(moved);
}

void StreamCheckKeeper::Abandon() { m_checker.reset(); }

// On the probing thread, once the check has decided. Only channels whose own
// address did not answer keep or get a found one; one the check did not
// decide plays its own address again, as every channel without an outcome does.
void StreamCheckKeeper::LookUpDeadChannels(StreamCheckResults& results, const ProbeOptions& options) const
{
    results.found =
        RefreshDeadChannels(DeadChannelsById(CatalogueOutcomes(results), m_table), m_foundBefore, m_sources,
                            {.probe = options, .download = {}},
                            // whole seconds, as FoundAddresses.xml keeps it
                            QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC))
            .found;
}

void StreamCheckKeeper::OnCheckFinished(const StreamCheckResults& results)
{
    // Outcomes under codes that have since moved would mark other channels.
    m_results = m_ownGenerationChecked == m_ownGeneration ? results : CatalogueOutcomes(results);
    m_ownTargetsNow.clear();
    // Kept at once, not at exit: a check is worth keeping even if the program
    // is killed later. A failed write only means checking again next time.
    QDir().mkpath(m_appDataFolder);
    SaveStreamCheck(FilePath(), CatalogueOutcomes(m_results));
    SaveFoundAddresses(FoundAddressesPath(), m_results.found);
    emit finished();
}

}  // namespace vantelo
