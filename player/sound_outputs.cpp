// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/sound_outputs.h"

#include <QFileInfo>

namespace vantelo {
namespace {

bool SocketIn(const QString& folder, const QString& name)
{
    return !folder.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + name);
}

}  // namespace

QByteArray SoundOutputs(const QProcessEnvironment& environment)
{
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    QByteArray outputs;
    const QString pipewireFolder = environment.value(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), runtime);
    if (environment.contains(QStringLiteral("PIPEWIRE_REMOTE")) ||
        SocketIn(pipewireFolder, QStringLiteral("pipewire-0")))
        outputs += "pipewire,";
    if (environment.contains(QStringLiteral("PULSE_SERVER")) || SocketIn(runtime, QStringLiteral("pulse/native")))
        outputs += "pulse,";
    return outputs + "alsa";
}

}  // namespace vantelo
