// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QProcess>

namespace vantelo::test {

// Starts a test server and waits for its "READY <port>" line, for 30 s at most
// in all: a server that runs on without a word fails the start too. Returns the
// port, or 0 when the server did not come up.
inline int StartAndWaitForReady(QProcess& process)
{
    const QDeadlineTimer deadline(30000);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(static_cast<int>(deadline.remainingTime())))
        return 0;
    while (!process.canReadLine()) {
        if (process.state() != QProcess::Running || deadline.hasExpired())
            return 0;
        process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    const QList<QByteArray> words = process.readLine().trimmed().split(' ');
    if (words.size() != 2 || words[0] != "READY")
        return 0;
    return words[1].toInt();
}

}  // namespace vantelo::test
