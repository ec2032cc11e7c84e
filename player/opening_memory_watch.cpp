// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/opening_memory_watch.h"

#include <cstdio>

#include <unistd.h>

namespace vantelo {

OpeningMemoryWatch::OpeningMemoryWatch(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &OpeningMemoryWatch::Look);
}

void OpeningMemoryWatch::Start()
{
    m_startBytes = ResidentBytes();
    m_timer.start();
}

void OpeningMemoryWatch::Stop()
{
    m_timer.stop();
}

void OpeningMemoryWatch::Look()
{
    if (ResidentBytes() - m_startBytes <= kMaxGrowthBytes)
        return;
    Stop();
    emit grewTooMuch();
}

qint64 ResidentBytes()
{
    // The second figure of statm, in pages: one short read, no parsing of
    // the longer status file.
    long size = 0;
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "re")) {
        if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2)
            pages = 0;
        std::fclose(statm);
    }
    return static_cast<qint64>(pages) * sysconf(_SC_PAGESIZE);
}

}  // namespace vantelo
