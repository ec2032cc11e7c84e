// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

namespace vantelo {

// After this long without an answer the engine gives up opening a stream.
inline constexpr int kEngineNetworkTimeoutSeconds = 7;

struct EngineOption {
    QByteArray name;
    QByteArray value;
};

// Every option the player gives the engine at its creation, in one place.
// headless: no picture and, unless audioDevice names one (as the engine names
// it, "alsa/default"), no sound device either. engineCaFile: the one file of
// certificates the engine trusts.
std::vector<EngineOption> EngineOptions(bool headless, const QString& audioDevice, const QString& engineCaFile);

}  // namespace vantelo
