// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include "player/play_target.h"
#include "player/playlist_fetch.h"
#include "player/stream_request_headers.h"

class QNetworkAccessManager;

namespace vantelo {

// A channel's HLS playlists, read by the player before the engine is handed
// any of them: the playlist at the channel's address and, when that is a
// master, the playlist of the variant chosen from it, each within the bounds
// of PlaylistFetch. The engine reads whatever a server sends; what it is
// handed has passed here first.
class HlsPlaylistCheck final : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Passed,    // target(): the variant chosen, or the address itself when it is no master
        TooLarge,  // a playlist beyond the bounds: the engine is to be handed nothing
        Failed,    // no answer or an error: target() is the playlist that failed, which
                   // the engine may ask for itself to say why
    };

    // Starts at once; finished() follows exactly once, unless the check is
    // destroyed first, which cancels it. A slot connected to finished() may
    // destroy the check. Every playlist is asked for with the headers the
    // engine will be given for the channel.
    HlsPlaylistCheck(QNetworkAccessManager& network, QSslConfiguration trust, QString address,
                     StreamRequestHeaders headers);
    ~HlsPlaylistCheck() override;

    const QString& address() const { return m_address; }
    const StreamRequestHeaders& headers() const { return m_headers; }
    const PlayTarget& target() const { return m_target; }
    // Nothing while the check is under way.
    std::optional<Outcome> outcome() const { return m_outcome; }

signals:
    void finished(vantelo::HlsPlaylistCheck::Outcome outcome);

private:
    void Fetch(const PlayTarget& target);
    void OnFetched(PlaylistFetch::Outcome outcome);
    void Finish(Outcome outcome);

    QNetworkAccessManager& m_network;
    QSslConfiguration m_trust;
    QString m_address;
    StreamRequestHeaders m_headers;
    PlayTarget m_target;  // the playlist fetched now, or last
    bool m_readsVariant = false;
    std::unique_ptr<PlaylistFetch> m_fetch;
    std::optional<Outcome> m_outcome;
};

}  // namespace vantelo
