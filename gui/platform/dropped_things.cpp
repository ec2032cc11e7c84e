// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/dropped_things.h"

#include <QMimeData>
#include <QUrl>

#include "core/playlists/opened_playlists_store.h"

namespace vantelo {

QStringList DroppedThings(const QMimeData& data)
{
    QStringList things;
    const auto take = [&things](const QString& thing) {
        if (!thing.isEmpty() && thing.size() <= kMaxOpenedPlaylistSourceUnits && things.size() < kMaxDroppedThings)
            things << thing;
    };
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls())
            take(url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
    } else if (data.hasText()) {
        // The first line only: a dropped text is one address, not a list.
        take(data.text().section(QLatin1Char('\n'), 0, 0).trimmed());
    }
    return things;
}

}  // namespace vantelo
