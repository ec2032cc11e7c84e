// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/single_instance.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>

#include "gui/app/things_to_open.h"

namespace vantelo {
namespace {

constexpr int kAnswerMs = 2000;
// A second start writes one request a line: "raise", then "open <thing>" for
// each thing to open, the thing's UTF-8 in base64 so that no path can break
// the line. The longest request a second start writes is about 16 KiB; a
// connection that sends a line longer than this is cut off.
constexpr qint64 kMaxBuffered = 64 * 1024;
const QByteArray kRaiseRequest = QByteArrayLiteral("raise");
const QByteArray kOpenRequest = QByteArrayLiteral("open ");

QByteArray OpenRequestOf(const QString& thing)
{
    return kOpenRequest + thing.toUtf8().toBase64() + '\n';
}

// The thing of an "open" line, or nothing for a line that is not one.
std::optional<QString> ThingOfOpenRequest(const QByteArray& line)
{
    if (!line.startsWith(kOpenRequest))
        return std::nullopt;
    const QByteArray::FromBase64Result bytes = QByteArray::fromBase64Encoding(
        line.mid(kOpenRequest.size()), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString thing = utf8(*bytes);
    if (utf8.hasError() || !IsThingToOpen(thing))
        return std::nullopt;
    return thing;
}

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

SingleInstance::Claim SingleInstance::TakeClaim(const QStringList& things)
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
        QByteArray requests = kRaiseRequest + '\n';
        for (const QString& thing : things)
            requests += OpenRequestOf(thing);
        socket.write(requests);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kAnswerMs)) {
        }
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
        // Qt reads no more from the system than this until lines are taken.
        socket->setReadBufferSize(kMaxBuffered);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, opens = 0]() mutable {
            ReadRequests(socket, opens);
        });
    }
}

// Anything on the socket may come from any program of the user: lines that
// are no request are passed over, and no more things are opened than one
// start may ask for.
void SingleInstance::ReadRequests(QLocalSocket* socket, int& opens)
{
    while (socket->canReadLine()) {
        QByteArray line = socket->readLine();
        line.chop(1);
        if (line == kRaiseRequest) {
            emit raiseRequested();
        } else if (const std::optional<QString> thing = ThingOfOpenRequest(line)) {
            if (opens < kMaxThingsToOpen) {
                ++opens;
                emit openRequested(*thing);
            }
        }
    }
    if (socket->bytesAvailable() >= kMaxBuffered)
        socket->abort();
}

}  // namespace vantelo
