// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QHash>
#include <QString>

#include "player/play_target.h"

namespace vantelo {

// What to hand the engine for a channel's address: the chosen variant of its
// HLS master playlist, or the address itself when it is no master. Learnt
// once per address, from playing the channel or from preparing it; forgotten
// when playing it failed, since live servers hand out variant addresses that
// expire. Holds at most kMaxAddresses; beyond that it starts afresh.
class HlsTargets {
public:
    static constexpr int kMaxAddresses = 1024;

    void Remember(const QString& address, const PlayTarget& target);
    void Forget(const QString& address);
    bool Knows(const QString& address) const { return m_targets.contains(address); }

    // Starts a load of address: what to hand the engine, or nothing when
    // nothing is known of it yet (the address itself is loaded then, and its
    // playlist read).
    std::optional<QString> StartLoad(const QString& address);
    // The load started last hands the engine a variant learnt before, not the
    // address: if that fails before a picture, the address is asked once more.
    bool LoadPlaysRememberedVariant() const { return m_loadPlaysRememberedVariant; }
    // What is known for the address; an empty target when nothing is.
    PlayTarget TargetOf(const QString& address) const { return m_targets.value(address); }

private:
    QHash<QString, PlayTarget> m_targets;
    bool m_loadPlaysRememberedVariant = false;
};

}  // namespace vantelo
