// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/memory_shortage.h"

#include <QFile>

namespace vantelo {

bool ShortOfMemory(const QByteArray& meminfo)
{
    for (const QByteArray& line : meminfo.split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        const QList<QByteArray> fields = line.mid(13).simplified().split(' ');
        bool number = false;
        const qint64 kib = fields.value(0).toLongLong(&number);
        if (!number || fields.value(1) != "kB")
            return true;
        return kib * 1024 < kSpareBytes;
    }
    return true;
}

bool MachineIsShortOfMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    // A small file of the kernel's: its size says 0, so read a bounded amount.
    if (!meminfo.open(QIODevice::ReadOnly))
        return true;
    return ShortOfMemory(meminfo.read(16 * 1024));
}

}  // namespace vantelo
