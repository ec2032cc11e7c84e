// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// AddressSanitizer's allocator keeps freed memory in quarantine (up to 256 MiB)
// and reserves terabytes of address space: what the process holds there
// measures the sanitizer, not the code under test.
#if defined(__SANITIZE_ADDRESS__)
#define VANTELO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTELO_UNDER_ASAN 1
#endif
#endif

namespace vantelo::test {

// A field of /proc/self/status in KiB ("VmRSS:" the resident memory now,
// "VmHWM:" its peak); -1 when it cannot be read.
inline qint64 StatusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Starts a new peak: the kernel's high-water mark drops to the present size.
inline void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

}  // namespace vantelo::test
