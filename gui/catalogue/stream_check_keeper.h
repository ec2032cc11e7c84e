// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "core/catalogue/address_table.h"
#include "core/probe/stream_check_results.h"
#include "core/refresh/catalogue_refresh.h"
#include "gui/catalogue/stream_checker.h"

namespace vantelo {

// Set to anything but "0", this environment variable keeps the program from
// checking the catalogue's streams by itself; F5 in the channel window still does.
inline constexpr char kNoStreamCheckVariable[] = "VANTELO_NO_CATALOGUE_CHECK";

// What the last check of the catalogue's streams found, kept in
// StreamCheck.xml in the app-data folder, and the background check that
// renews it: at start when it is a day old (unless the environment refuses),
// and whenever asked. When catalogue channels did not answer, the check goes
// on to look their current addresses up in the public channel database
// (sources), and keeps what it found in FoundAddresses.xml beside it. Only the catalogue's own addresses are ever asked, and
// the channels of the user's own playlists (at most kMaxCheckedOwnChannels),
// whose outcomes last the run: their codes do, and StreamCheck.xml keeps
// the catalogue's alone.
//
// GUI thread only; the check itself runs on a thread of its own (StreamChecker).
class StreamCheckKeeper final : public QObject {
    Q_OBJECT
public:
    // isPlayerOpening: while it says so, the check begins no new channel.
    StreamCheckKeeper(QString appDataFolder, const AddressTable& table, std::function<bool()> isPlayerOpening,
                      StreamCheckLimits limits, CatalogueSources sources = {});
    ~StreamCheckKeeper() override;

    // Reads the kept results; a file that cannot be read is no results, and
    // the channels are checked again.
    void Load();
    // The check at start: when the kept one is a day old or there is none.
    void CheckIfStale();
    // Checks now, unless a check runs.
    void Check();
    // What of the user's own channels a check is to ask; asked on the GUI
    // thread as a check begins. Unset: none.
    void SetOwnTargets(std::function<std::vector<ProbeTarget>()> ownTargets) { m_ownTargets = std::move(ownTargets); }
    // The own channels' codes changed: each outcome moves to its channel's
    // new code (0: the channel is gone, and its outcome with it); a check
    // running meanwhile brings no outcomes for them.
    void MoveOwnOutcomes(const std::function<ChannelCode(ChannelCode)>& newCodeOf);
    // Closing the program abandons a check in flight; nothing of it is kept.
    void Abandon();

    const StreamCheckResults& results() const { return m_results; }
    bool isRunning() const { return m_checker && m_checker->isRunning(); }

signals:
    // A check has ended: its results replace the old ones and are kept.
    void finished();

private:
    void OnCheckFinished(const StreamCheckResults& results);
    QString FilePath() const;
    QString FoundAddressesPath() const;
    void LookUpDeadChannels(StreamCheckResults& results, const ProbeOptions& options) const;

    QString m_appDataFolder;
    const AddressTable& m_table;
    CatalogueSources m_sources;
    // The addresses found before, taken on the GUI thread as a check begins.
    std::map<ChannelCode, FoundAddress> m_foundBefore;
    StreamCheckResults m_results;
    std::function<std::vector<ProbeTarget>()> m_ownTargets;
    // Taken on the GUI thread before a check begins, read by its thread as it begins.
    std::vector<ProbeTarget> m_ownTargetsNow;
    int m_ownGeneration = 0;         // renewed with every change of the own codes
    int m_ownGenerationChecked = 0;  // of the check running
    std::unique_ptr<StreamChecker> m_checker;
};

}  // namespace vantelo
