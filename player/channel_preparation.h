// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>

#include "player/play_target.h"
#include "player/playlist_fetch.h"

class QNetworkAccessManager;

namespace vantelo {

// Gets one selected channel ready before it is played: the HLS master
// playlist behind its address is fetched and its variant chosen, and the
// variant's own playlist fetched too, so that playing it starts on the
// variant at once instead of on the master. Both are read within the bounds
// of PlaylistFetch; a channel is ready only when both passed, since the
// engine is handed no playlist that was not checked. Nothing is played and
// the channel playing is left alone.
//
// Bounded: one channel at a time; a selection that moves on cancels the
// fetch under way; a channel is fetched only after it stayed selected for a
// moment, so that arrowing through a list asks the servers nothing; what was
// prepared is given out once and only while it is fresh, since live servers
// hand out variant addresses that expire; a fetch stays within the playlist
// bounds of PlaylistFetch.
class ChannelPreparation final : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int afterSelectedMs = 150;  // how long a channel stays selected before it is fetched
        int freshForMs = 5000;      // how long what was fetched may be played from
    };

    ChannelPreparation(QNetworkAccessManager& network, QSslConfiguration trust, Timing timing,
                       QObject* parent = nullptr);
    ~ChannelPreparation() override;

    // The HLS address now selected; empty when nothing is. Drops whatever
    // was prepared, or is being fetched, for another address.
    void Select(const QString& address);
    // What to hand the engine for address: the chosen variant, or the address
    // itself when it is no master. Nothing unless address was prepared and is
    // still fresh. Either way the preparation is over.
    std::optional<PlayTarget> Take(const QString& address);
    // The address whose playlist is fetched and ready to play from, if any.
    bool IsReady(const QString& address) const;

private:
    void Fetch(const QString& url);
    void OnFetched(PlaylistFetch::Outcome outcome);
    void Ready(const PlayTarget& target);
    void Drop();

    QNetworkAccessManager& m_network;
    QSslConfiguration m_trust;
    Timing m_timing;
    QString m_address;
    QTimer m_afterSelected;
    std::unique_ptr<PlaylistFetch> m_fetch;
    std::optional<PlayTarget> m_variantBeingChecked;
    std::optional<PlayTarget> m_target;
    QElapsedTimer m_preparedAt;
};

}  // namespace vantelo
