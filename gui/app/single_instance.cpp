// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/single_instance.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

namespace vantelo {
namespace {

constexpr int kAnswerMs = 2000;
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");

QString CleanFolder(const QString& appDataFolder)
{
    return QDir::cleanPath(QDir(appDataFolder).absolutePath());
}

// "<runtime folder>/vantelo-<hash of the folder>.socket": the same folder
// reached by another spelling of its path gets the same name.
QString SocketPathFor(const QString& folder)
{
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime + QStringLiteral("/vantelo-") + QString::fromLatin1(hash) + QStringLiteral(".socket");
}

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

SingleInstance::SingleInstance(const QString& appDataFolder)
    : m_lockPath(CleanFolder(appDataFolder) + QStringLiteral("/instance.lock")),
      m_socketPath(SocketPathFor(CleanFolder(appDataFolder)))
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

SingleInstance::~SingleInstance()
{
    if (m_lock >= 0)
        close(m_lock);
}

SingleInstance::Claim SingleInstance::TakeClaim()
{
    const QString folder = QFileInfo(m_lockPath).path();
    if (!QDir().mkpath(folder)) {
        m_failure = QStringLiteral("The folder %1 cannot be created.").arg(folder);
        return Claim::Failed;
    }
    const QByteArray lockPath = QFile::encodeName(m_lockPath);
    m_lock = open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (m_lock < 0) {
        m_failure = QStringLiteral("The lock %1 cannot be opened: %2.").arg(m_lockPath, ErrnoText());
        return Claim::Failed;
    }
    if (flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
        // A socket file left by a program that died would stop the listening.
        // Without the socket the program still runs; a later start then
        // cannot bring it to the front, and says so.
        QDir().mkpath(QFileInfo(m_socketPath).path());
        QLocalServer::removeServer(m_socketPath);
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        m_server.listen(m_socketPath);
        return Claim::Taken;
    }
    const bool taken = errno == EWOULDBLOCK;
    if (!taken)
        m_failure = QStringLiteral("The lock %1 cannot be taken: %2.").arg(m_lockPath, ErrnoText());
    close(m_lock);
    m_lock = -1;
    if (!taken)
        return Claim::Failed;

    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (socket.waitForConnected(kAnswerMs)) {
        socket.write(kRaiseRequest);
        socket.waitForBytesWritten(kAnswerMs);
        socket.disconnectFromServer();
        return Claim::RaisedOther;
    }
    m_failure = QStringLiteral("Vantelo is already running with the settings in %1, but its windows cannot be "
                               "brought to the front (%2: %3).")
                    .arg(folder, m_socketPath, socket.errorString());
    return Claim::OtherUnreached;
}

void SingleInstance::OnConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(kRaiseRequest))
                emit raiseRequested();
        });
    }
}

}  // namespace vantelo
