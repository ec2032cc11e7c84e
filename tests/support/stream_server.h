// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/ready_process.h"

namespace vantelo::test {

// Starts the local test stream server for the length of a test run and stops
// it afterwards. The test address table points at its ports: plain HTTP, and
// HTTPS with a certificate for 127.0.0.1 from the test authority (ca.pem in
// the certificates folder). The other HTTPS port serves the same paths with a
// certificate of that authority for another name.
class StreamServer {
public:
    static constexpr int kPort = 18080;
    static constexpr int kTlsPort = 18443;
    static constexpr int kOtherNameTlsPort = 18444;

    // extra: more options of the server's, such as --api FOLDER.
    bool Start(const QString& streamsFolder, const QString& certificatesFolder, const QStringList& extra = {})
    {
        const auto tls = [&](int port, const QString& name) {
            return QStringList{QStringLiteral("--tls"), QString::number(port),
                               certificatesFolder + QLatin1Char('/') + name + QStringLiteral(".pem"),
                               certificatesFolder + QLatin1Char('/') + name + QStringLiteral(".key")};
        };
        m_process.setProgram(QStringLiteral("python3"));
        m_process.setArguments(QStringList{QStringLiteral(VANTELO_SOURCE_DIR "/tests/support/stream_server.py"),
                                           QStringLiteral("--root"), streamsFolder, QStringLiteral("--port"),
                                           QString::number(kPort), QStringLiteral("--log-requests")} +
                               tls(kTlsPort, QStringLiteral("localhost")) +
                               tls(kOtherNameTlsPort, QStringLiteral("other-name")) + extra);
        return StartAndWaitForReady(m_process) == kPort;
    }

    // The paths asked for since the last call, in order.
    QStringList TakeRequests()
    {
        Collect();
        return std::exchange(m_requests, {});
    }

    // The paths of the endless streams whose connection the client closed,
    // since the last call.
    QStringList TakeClosedConnections()
    {
        Collect();
        return std::exchange(m_closed, {});
    }

    ~StreamServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    // What the server has printed by now.
    void Collect()
    {
        m_process.waitForReadyRead(0);
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("REQUEST "))
                m_requests << QString::fromUtf8(line.mid(8));
            else if (line.startsWith("CLOSED "))
                m_closed << QString::fromUtf8(line.mid(7));
        }
    }

    QProcess m_process;
    QStringList m_requests;
    QStringList m_closed;
};

}  // namespace vantelo::test
