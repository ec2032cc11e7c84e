// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/runtime_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtGlobal>

namespace vantelo {
namespace {

QString UserName()
{
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(getuid());
}

// A folder of the user's own that no one else may enter.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat status {};
    if (lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid())
        return false;
    return (status.st_mode & 0777) == 0700 || chmod(path.constData(), 0700) == 0;
}

}  // namespace

void SettleRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder = QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") + UserName());
    mkdir(folder.constData(), 0700);
    if (IsPrivateFolder(folder))
        qputenv("XDG_RUNTIME_DIR", folder);
}

}  // namespace vantelo
