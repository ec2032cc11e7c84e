// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace vantelo {

// The last line of defence against a stream whose playlist the engine reads
// by itself (an address that does not look like a playlist, or one whose
// server answers the player's own check differently): while the stream
// opens, the process's resident memory is looked at a few times a second,
// and a growth beyond kMaxGrowthBytes over what it was when the stream was
// handed to the engine is reported once. No ordinary channel comes near it
// before its first picture; a playlist made to exhaust memory passes it
// within a second.
class OpeningMemoryWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxGrowthBytes = 256LL * 1024 * 1024;
    static constexpr int kIntervalMs = 100;

    explicit OpeningMemoryWatch(QObject* parent = nullptr);

    // From now on, against the memory the process has now.
    void Start();
    void Stop();
    bool IsWatching() const { return m_timer.isActive(); }

signals:
    void grewTooMuch();

private:
    void Look();

    QTimer m_timer;
    qint64 m_startBytes = 0;
};

// The process's resident memory in bytes; 0 when the system does not say.
qint64 ResidentBytes();

}  // namespace vantelo
