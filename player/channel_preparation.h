// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>

#include "player/hls_playlist_check.h"
#include "player/stream_request_headers.h"

class QNetworkAccessManager;

namespace vantelo {

// Gets one selected channel ready before it is played: its HLS playlists
// are checked (HlsPlaylistCheck: the master, the variant chosen from it and
// the variant's own playlist), so that playing it starts on the variant at
// once instead of on the master; and the player is told when the channel is
// ready to be opened ahead (ready()). Nothing is played here and the channel
// playing is left alone.
//
// Bounded: one channel at a time; a selection that moves on cancels the
// check under way; a channel is checked only after it stayed selected for a
// moment, so that arrowing through a list asks the servers nothing; what was
// prepared is given out once and only while it is fresh, since live servers
// hand out variant addresses that expire.
class ChannelPreparation final : public QObject {
    Q_OBJECT
public:
    struct Timing {
        int afterSelectedMs = 150;  // how long a channel stays selected before it is checked
        int freshForMs = 5000;      // how long what was checked may be played from
    };

    ChannelPreparation(QNetworkAccessManager& network, QSslConfiguration trust, Timing timing,
                       QObject* parent = nullptr);
    ~ChannelPreparation() override;

    // The address now selected, with the headers its server is asked with;
    // empty when nothing is. checkPlaylists: an HLS address whose variant is
    // not known yet. Drops whatever was prepared, or is being checked, for
    // another address or other headers.
    void Select(const QString& address, const StreamRequestHeaders& headers, bool checkPlaylists = true);
    const QString& address() const { return m_address; }
    const StreamRequestHeaders& headers() const { return m_headers; }
    // The check of the address selected, ended or not; nullptr when none was
    // made.
    const HlsPlaylistCheck* check() const { return m_check.get(); }
    // The check of address, for the player to go on with: passed and still
    // fresh, or still under way (a channel chosen in the middle of it waits
    // for the rest rather than asking again). Nothing otherwise, and nothing
    // for other headers: a server may answer them differently. Either way
    // the preparation is over.
    std::unique_ptr<HlsPlaylistCheck> Take(const QString& address, const StreamRequestHeaders& headers);
    // The address whose playlists passed with these headers and are ready to
    // play from, if any.
    bool IsReady(const QString& address, const StreamRequestHeaders& headers) const;

signals:
    // The address selected stayed selected for its moment and, where its
    // playlists are checked, their check has ended.
    void ready();

private:
    void Check();
    void Drop();

    QNetworkAccessManager& m_network;
    QSslConfiguration m_trust;
    Timing m_timing;
    QString m_address;
    StreamRequestHeaders m_headers;
    bool m_checkPlaylists = true;
    QTimer m_afterSelected;
    std::unique_ptr<HlsPlaylistCheck> m_check;
    QElapsedTimer m_passedAt;
};

}  // namespace vantelo
