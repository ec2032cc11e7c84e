// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include "player/bounded_inflate.h"
#include "player/stream_request_headers.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace vantelo {

// A channel's HLS playlist, fetched by the player itself within bounds, so
// that a playlist made to exhaust memory (endless, compressed to explode, or
// of more variants than any channel has) is recognised before the engine
// spends more on it. A master is a few kilobytes and a live media playlist
// rarely more; anything beyond the bounds is no playlist to play.
inline constexpr qint64 kMaxPlaylistBytes = 256 * 1024;  // counted after decompression
inline constexpr int kMaxPlaylistVariants = 100;
inline constexpr int kPlaylistDeadlineMs = 3000;  // for the whole answer, a trickle included

// What one fetch may take. A user's own list of channels is far larger than
// a channel's playlist and may come from a slower server.
struct PlaylistFetchLimits {
    qint64 maxBytes = kMaxPlaylistBytes;
    int deadlineMs = kPlaylistDeadlineMs;
    int maxVariants = kMaxPlaylistVariants;  // 0: not counted (a list of channels is no master)
};

class PlaylistFetch final : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Fetched,   // the whole playlist, within bounds: body()
        TooLarge,  // beyond a bound; what arrived is dropped, never read as a playlist
        Failed,    // no answer in time, an HTTP error or a network error
    };

    // Starts at once, trusting the servers the engine trusts; finished()
    // follows exactly once, unless the fetch is destroyed first, which cancels it.
    // A slot connected to finished() may destroy the fetch. headers: those
    // the engine is given for the same stream, of which only the usable ones
    // go out (UsableHeaders); empty ones ask as the engine does by default.
    PlaylistFetch(QNetworkAccessManager& network, const QUrl& url, const QSslConfiguration& trust,
                  QObject* parent = nullptr, PlaylistFetchLimits limits = {}, const StreamRequestHeaders& headers = {});
    ~PlaylistFetch() override;

    const QByteArray& body() const { return m_body; }
    // Where the playlist came from after redirects, for resolving its addresses.
    const QUrl& finalUrl() const { return m_finalUrl; }

signals:
    void finished(vantelo::PlaylistFetch::Outcome outcome);

private:
    void OnReadyRead();
    void OnFinished();
    void Finish(Outcome outcome);

    PlaylistFetchLimits m_limits;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QByteArray m_body;
    std::unique_ptr<BoundedInflate> m_inflate;  // for a body sent compressed
    QUrl m_finalUrl;
    bool m_done = false;
};

}  // namespace vantelo
