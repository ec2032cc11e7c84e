// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/catalogue/stream_checker.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QThread>

namespace vantelo {
namespace {

// How often the player is asked whether it is opening a stream, while a check runs.
constexpr std::chrono::milliseconds kPlayerWatchInterval{100};

// Runs on the probing thread. An address that several channels share (a
// channel listed under its genre and its country) is asked once.
StreamCheckResults CheckStreams(std::vector<ProbeTarget> all, const ProbeOptions& options)
{
    StreamCheckResults results;
    results.checkedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    std::map<std::string, std::vector<ChannelCode>> codesOfAddress;
    std::map<ChannelCode, std::string> addressOf;
    std::vector<ProbeTarget> targets;
    for (ProbeTarget& target : all) {
        std::vector<ChannelCode>& codes = codesOfAddress[target.url];
        codes.push_back(target.code);
        if (codes.size() == 1) {
            addressOf[target.code] = target.url;
            targets.push_back(std::move(target));
        }
    }
    for (const ProbeResult& result : Probe(options).Run(targets)) {
        const StreamCheckOutcome outcome{result.verdict, QString::fromStdString(result.detail)};
        for (const ChannelCode code : codesOfAddress[addressOf[result.code]])
            results.outcomes[code] = outcome;
    }
    return results;
}

}  // namespace

StreamChecker::StreamChecker(Targets targets, std::function<bool()> isBusy, StreamCheckLimits limits,
                             QObject* parent, AfterCheck afterCheck)
    : QObject(parent), m_targets(std::move(targets)), m_afterCheck(std::move(afterCheck)),
      m_isBusy(std::move(isBusy)), m_limits(limits)
{
    m_playerWatch.setInterval(kPlayerWatchInterval);
    connect(&m_playerWatch, &QTimer::timeout, this, &StreamChecker::FollowPlayer);
}

StreamChecker::~StreamChecker()
{
    if (m_thread == nullptr)
        return;
    m_stop = true;
    m_thread->wait();
    delete m_thread;
}

bool StreamChecker::Start()
{
    if (m_thread != nullptr)
        return false;
    m_stop = false;
    FollowPlayer();
    m_thread = QThread::create([this] {
        const ProbeOptions options{.concurrency = m_limits.concurrency,
                                   .timeout = m_limits.channelTimeout,
                                   .runLimit = m_limits.runLimit,
                                   .hold = &m_hold,
                                   .stop = &m_stop};
        m_results = CheckStreams(m_targets(), options);
        if (m_afterCheck && !m_stop)
            m_afterCheck(m_results, options);
    });
    m_thread->setObjectName(QStringLiteral("stream check"));
    // Emitted on the probing thread as it ends; runs Deliver on this one.
    connect(m_thread, &QThread::finished, this, &StreamChecker::Deliver, Qt::QueuedConnection);
    m_playerWatch.start();
    m_thread->start(QThread::LowPriority);
    return true;
}

void StreamChecker::FollowPlayer()
{
    m_hold = m_isBusy && m_isBusy();
}

void StreamChecker::Deliver()
{
    m_playerWatch.stop();
    // The thread has ended its work; wait() only collects it.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit finished(std::exchange(m_results, {}));
}

}  // namespace vantelo
