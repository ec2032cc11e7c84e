// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vantelo {

// One running program per configuration folder: two would each save their own
// favourites at close, and the one closed last would silently undo the other's.
// The first start holds an advisory lock on a file inside the folder itself,
// whatever runtime folder each start was given, and listens on a local socket
// named after the folder in the user's runtime folder; a later start finds the
// lock taken, asks the running program to bring its windows to the front and
// to open what the user handed the later start, and ends without touching any
// file. The system lets go of the lock when a program ends, also when it dies.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& appDataFolder);
    ~SingleInstance() override;

    enum class Claim {
        Taken,         // the only program on the folder; it listens from now on
        RaisedOther,   // another one runs, and was asked to show its windows and open the things
        OtherUnreached,  // another one runs, but its socket could not be reached
        Failed,        // the lock could not be taken at all (see failure())
    };
    // things: what this start was asked to open (see ThingsToOpen), handed to
    // the running program when there is one.
    Claim TakeClaim(const QStringList& things = {});

    // Why the claim failed or the other program could not be reached, for the user.
    const QString& failure() const { return m_failure; }

signals:
    // A second start asked for the windows.
    void raiseRequested();
    // A second start asked to open this: an absolute path or an address with
    // a scheme, once for each thing, in the order the user gave them.
    void openRequested(const QString& thing);

private:
    void OnConnection();
    void ReadRequests(QLocalSocket* socket, int& opens);

    QString m_lockPath;
    QString m_socketPath;
    int m_lock = -1;
    QLocalServer m_server;
    QString m_failure;
};

}  // namespace vantelo
