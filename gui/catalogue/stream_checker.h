// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include <QObject>
#include <QTimer>

#include "core/probe/probe.h"
#include "core/probe/stream_check_results.h"

class QThread;

namespace vantelo {

// How politely the program checks the catalogue: few channels at once, the
// probe's read limits, and an end to the whole check even when nothing answers.
struct StreamCheckLimits {
    int concurrency = 16;
    std::chrono::milliseconds channelTimeout{8000};
    std::chrono::milliseconds runLimit{30000};
};

// Checks streams in the background with the probe; the program gives it the
// catalogue's addresses.
//
// Threading: created, started and destroyed on the GUI thread. The probe runs
// on a thread of its own; the GUI thread never waits for the network. The
// results come back as the finished signal, queued to the GUI thread. While
// isBusy() says the player is opening a stream, polled on the GUI thread, the
// check begins no further channel. Destroying the checker stops a check in
// flight and waits for the probe to notice, a fraction of a second.
class StreamChecker final : public QObject {
    Q_OBJECT
public:
    // What to check; called on the probing thread at the start of each check.
    using Targets = std::function<std::vector<ProbeTarget>()>;
    // What follows a check on the probing thread, with the check's results to
    // add to and the options it asked with (its hold and stop included).
    using AfterCheck = std::function<void(StreamCheckResults& results, const ProbeOptions& options)>;

    // isBusy is asked on the GUI thread while a check runs.
    StreamChecker(Targets targets, std::function<bool()> isBusy, StreamCheckLimits limits = {},
                  QObject* parent = nullptr, AfterCheck afterCheck = {});
    ~StreamChecker() override;

    // Begins a check of the targets unless one runs already.
    // Returns whether it began.
    bool Start();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    // A check has ended; results hold what it decided and when it began.
    void finished(const vantelo::StreamCheckResults& results);

private:
    void Deliver();
    void FollowPlayer();

    Targets m_targets;
    AfterCheck m_afterCheck;
    std::function<bool()> m_isBusy;
    StreamCheckLimits m_limits;
    // Set on the GUI thread, read by the probing thread.
    std::atomic<bool> m_hold = false;
    std::atomic<bool> m_stop = false;
    // Written by the probing thread; read on the GUI thread once it has finished.
    StreamCheckResults m_results;
    QThread* m_thread = nullptr;
    QTimer m_playerWatch;
};

}  // namespace vantelo
