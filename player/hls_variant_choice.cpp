// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/hls_variant_choice.h"

#include <string_view>

#include "core/platform/hls_playlist.h"

namespace vantelo {

std::optional<PlayTarget> ChooseHlsVariant(const QByteArray& playlist, const QUrl& playlistUrl)
{
    const std::string_view text(playlist.constData(), static_cast<std::size_t>(playlist.size()));
    if (!StartsLikePlaylist(text))
        return std::nullopt;
    const HlsPlaylist parsed = ParseHlsPlaylist(text);
    // Sound or pictures in renditions of their own: leave the choice to the engine.
    if (!parsed.renditions.empty())
        return std::nullopt;

    const HlsVariant* best = nullptr;
    int bestNumber = 0;
    int number = 0;
    for (const HlsVariant& variant : parsed.variants) {
        ++number;
        if (!variant.hasVideo)
            continue;
        if (best == nullptr || variant.bandwidth > best->bandwidth) {
            best = &variant;
            bestNumber = number;
        }
    }
    if (best == nullptr)
        return std::nullopt;
    const QUrl chosen = playlistUrl.resolved(QUrl(QString::fromStdString(best->uri)));
    if (!chosen.isValid() || (chosen.scheme() != QStringLiteral("http") && chosen.scheme() != QStringLiteral("https")))
        return std::nullopt;
    return PlayTarget{chosen.toString(), bestNumber, number};
}

}  // namespace vantelo
