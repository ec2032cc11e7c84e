// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "player/stream_request_headers.h"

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

// The options of one file, for loadfile: those of its headers that are usable
// (UsableHeaders), each its own value as given, unquoted. None for empty
// headers, so that the file plays on the options above.
std::vector<EngineOption> EngineFileOptions(const StreamRequestHeaders& headers);

}  // namespace vantelo
