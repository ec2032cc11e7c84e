// SPDX-License-Identifier: GPL-3.0-or-later
// Which sound outputs the engine is told to try: only the servers that are
// running, then ALSA, so that no library without a server prints to stderr.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "player/sound_outputs.h"

namespace vantelo {
namespace {

struct OutputsCase {
    const char* name;
    QStringList socketsInRuntime;   // files made in the runtime folder
    QStringList variables;          // NAME=VALUE, "{runtime}" stands for the folder
    const char* outputs;
};

class SoundOutputsTest : public testing::TestWithParam<OutputsCase> {};

TEST_P(SoundOutputsTest, TriesOnlyTheServersThatRun)
{
    const OutputsCase& row = GetParam();
    QTemporaryDir runtime;
    for (const QString& socket : row.socketsInRuntime) {
        const QString path = runtime.path() + QLatin1Char('/') + socket;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment;
    for (QString variable : row.variables) {
        variable.replace(QStringLiteral("{runtime}"), runtime.path());
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    }
    EXPECT_EQ(SoundOutputs(environment).toStdString(), row.outputs);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, SoundOutputsTest,
    testing::Values(
        OutputsCase{"no_runtime_folder", {}, {}, "alsa"},
        OutputsCase{"no_server", {}, {"XDG_RUNTIME_DIR={runtime}"}, "alsa"},
        OutputsCase{"pipewire_with_its_pulse_server", {"pipewire-0", "pulse/native"}, {"XDG_RUNTIME_DIR={runtime}"},
                    "pipewire,pulse,alsa"},
        OutputsCase{"pulseaudio", {"pulse/native"}, {"XDG_RUNTIME_DIR={runtime}"}, "pulse,alsa"},
        OutputsCase{"pipewire_runtime_elsewhere", {"pipewire-0"}, {"PIPEWIRE_RUNTIME_DIR={runtime}"}, "pipewire,alsa"},
        OutputsCase{"servers_named_by_variables", {}, {"PIPEWIRE_REMOTE=custom", "PULSE_SERVER=tcp:host"},
                    "pipewire,pulse,alsa"}),
    [](const testing::TestParamInfo<OutputsCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vantelo
