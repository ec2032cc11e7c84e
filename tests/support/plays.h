// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTest>

#include "player/mpv_player.h"

namespace vantelo::test {

// Plays the address and waits until it plays or fails; true when it plays.
inline bool Plays(MpvPlayer& player, const QString& url)
{
    player.SetUrl(url);
    const auto settled = [&] {
        return player.status().state == StreamState::Playing || player.status().state == StreamState::Failed;
    };
    if (!QTest::qWaitFor(settled, 12000))
        qWarning("neither playing nor failed: %s", qPrintable(StatusText(player.status())));
    return player.status().state == StreamState::Playing;
}

}  // namespace vantelo::test
