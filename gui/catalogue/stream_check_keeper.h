// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "core/catalogue/address_table.h"
#include "core/probe/stream_check_results.h"
#include "gui/catalogue/stream_checker.h"

namespace vantelo {

// Set to anything but "0", this environment variable keeps the program from
// checking the catalogue's streams by itself; F5 in the channel window still does.
inline constexpr char kNoStreamCheckVariable[] = "VANTELO_NO_CATALOGUE_CHECK";

// What the last check of the catalogue's streams found, kept in
// StreamCheck.xml in the app-data folder, and the background check that
// renews it: at start when it is a day old (unless the environment refuses),
// and whenever asked. Only the catalogue's own addresses are ever asked.
//
// GUI thread only; the check itself runs on a thread of its own (StreamChecker).
class StreamCheckKeeper final : public QObject {
    Q_OBJECT
public:
    // isPlayerOpening: while it says so, the check begins no new channel.
    StreamCheckKeeper(QString appDataFolder, const AddressTable& table, std::function<bool()> isPlayerOpening,
                      StreamCheckLimits limits);
    ~StreamCheckKeeper() override;

    // Reads the kept results; a file that cannot be read is no results, and
    // the channels are checked again.
    void Load();
    // The check at start: when the kept one is a day old or there is none.
    void CheckIfStale();
    // Checks now, unless a check runs.
    void Check();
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

    QString m_appDataFolder;
    StreamCheckResults m_results;
    std::unique_ptr<StreamChecker> m_checker;
};

}  // namespace vantelo
