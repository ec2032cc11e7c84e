// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/engine_options.h"

#include <algorithm>

#include <QFile>
#include <QThread>

#include "core/app/http_user_agent.h"
#include "player/hardware_decoding.h"
#include "player/mpv_names.h"
#include "player/sound_outputs.h"

namespace vantelo {

namespace names = mpv_names;

// Chosen for live television: start fast, change channel fast, and never wait
// on a dead stream for long.
std::vector<EngineOption> EngineOptions(bool headless, const QString& audioDevice, const QString& engineCaFile)
{
    std::vector<EngineOption> options = {
        // Addresses are plain media; the external downloader hook would only
        // add a process start to every failed channel.
        {"ytdl", "no"},
        // With the cache on, stopping a live HLS stream takes ~200 ms; without
        // it, 2-3 ms, which is most of a channel change.
        {"cache", "no"},
        // One request less per HLS segment.
        {"demuxer-lavf-o", "http_multiple=0"},
        // Probing MPEG-TS for stream details costs extra reads before the
        // first frame; the decoders find out the rest themselves.
        {"demuxer-lavf-probe-info", "nostreams"},
        {"demuxer-lavf-analyzeduration", "0.5"},
        // Without it the render call on the GUI thread takes ~30 ms per frame
        // and the windows stutter while video plays.
        {"video-timing-offset", "0"},
        // A server that accepts the connection and sends nothing fails by
        // itself, before our own first-picture deadline.
        {"network-timeout", QByteArray::number(kEngineNetworkTimeoutSeconds)},
        // The windows own the keyboard and the mouse.
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"input-cursor", "no"},
        {"osc", "no"},
        // Nor do the engine's built-in scripts have any use here: each would
        // start its own interpreter thread and wake on every event.
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"idle", "yes"},
        {"keep-open", "no"},
        {"audio-client-name", "Vantelo"},
        // Named as the player's own reads of the same playlists, which check
        // them before the engine is given them.
        {"user-agent", kHttpUserAgent},
    };

    const QByteArray hardwareDecoding = ChooseHardwareDecoding().toUtf8();
    options.push_back({names::kHardwareDecoding, hardwareDecoding});
    // Without a decoder to hand frames over from, the picture needs no way of
    // taking them either: probing for one only prints that CUDA is missing.
    if (hardwareDecoding == "no")
        options.push_back({names::kHardwareDecodingInterop, "no"});
    // One decoding thread per core. The decoder's own choice is one more than
    // that, and every thread holds pictures of its own: 4 MiB of a 720p
    // channel on two cores, for no picture more a second.
    options.push_back({names::kDecodingThreads, QByteArray::number(std::max(1, QThread::idealThreadCount()))});
    // The engine's default is to take any certificate: anyone between the
    // viewer and the server could put a stream of their own under a channel's
    // name. It verifies every request of a stream (playlists, segments,
    // redirects) against the same certificates as the player's own requests.
    options.push_back({names::kTlsVerify, "yes"});
    options.push_back({names::kTlsCaFile, QFile::encodeName(engineCaFile)});
    // The picture is drawn through the render API into the player's widget.
    options.push_back({"vo", headless ? "null" : "libmpv"});
    if (!audioDevice.isEmpty())
        options.push_back({"audio-device", audioDevice.toUtf8()});
    else if (headless)
        options.push_back({"ao", "null"});
    else
        options.push_back({"ao", SoundOutputs(QProcessEnvironment::systemEnvironment())});
    return options;
}

std::vector<EngineOption> EngineFileOptions(const StreamRequestHeaders& headers)
{
    const StreamRequestHeaders usable = UsableHeaders(headers);
    std::vector<EngineOption> options;
    if (!usable.referrer.isEmpty())
        options.push_back({"referrer", usable.referrer.toUtf8()});
    if (!usable.userAgent.isEmpty())
        options.push_back({"user-agent", usable.userAgent.toUtf8()});
    return options;
}

}  // namespace vantelo
