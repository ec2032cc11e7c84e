// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/catalogue/stream_check_keeper.h"

#include <QDateTime>
#include <QDir>

#include "core/probe/catalogue_targets.h"
#include "core/probe/stream_check_store.h"

namespace vantelo {

StreamCheckKeeper::StreamCheckKeeper(QString appDataFolder, const AddressTable& table,
                                     std::function<bool()> isPlayerOpening, StreamCheckLimits limits)
    : m_appDataFolder(std::move(appDataFolder)),
      m_checker(std::make_unique<StreamChecker>([&table] { return CatalogueTargets(table); },
                                                std::move(isPlayerOpening), limits))
{
    connect(m_checker.get(), &StreamChecker::finished, this, &StreamCheckKeeper::OnCheckFinished);
}

StreamCheckKeeper::~StreamCheckKeeper() = default;

QString StreamCheckKeeper::FilePath() const { return m_appDataFolder + QLatin1Char('/') + kStreamCheckFileName; }

void StreamCheckKeeper::Load() { LoadStreamCheck(FilePath(), m_results); }

void StreamCheckKeeper::CheckIfStale()
{
    const QByteArray refused = qgetenv(kNoStreamCheckVariable);
    if ((refused.isEmpty() || refused == "0") && m_results.IsStale(QDateTime::currentDateTimeUtc()))
        Check();
}

void StreamCheckKeeper::Check()
{
    if (m_checker)
        m_checker->Start();
}

void StreamCheckKeeper::Abandon() { m_checker.reset(); }

void StreamCheckKeeper::OnCheckFinished(const StreamCheckResults& results)
{
    m_results = results;
    // Kept at once, not at exit: a check is worth keeping even if the program
    // is killed later. A failed write only means checking again next time.
    QDir().mkpath(m_appDataFolder);
    SaveStreamCheck(FilePath(), m_results);
    emit finished();
}

}  // namespace vantelo
