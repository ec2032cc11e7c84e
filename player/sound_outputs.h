// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

namespace vantelo {

// The engine's sound outputs to try, in order: PipeWire and PulseAudio where
// their servers are running, then ALSA. Left to itself the engine tries every
// output it knows, and where there is no sound server the libraries behind
// them (PipeWire's, and the ALSA back ends of OpenAL and SDL) print their
// complaints to standard error, past the engine's log. ALSA is tried through
// the engine, which takes its messages and says "no sound device" as it should.
QByteArray SoundOutputs(const QProcessEnvironment& environment);

}  // namespace vantelo
