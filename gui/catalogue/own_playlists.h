// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include "core/playlists/own_channels.h"
#include "player/playlist_fetch.h"

namespace vantelo {

// How long a playlist given by address may take to arrive, a trickle included.
inline constexpr int kOwnPlaylistDeadlineMs = 30000;

// The user's own playlists for the whole run: opened from a file or an
// address, read again at each start (an address fetched anew, its last good
// copy kept in the cache folder for when the server does not answer), and
// remembered in Playlists.xml. Everything is read within bounds; a playlist
// that cannot be read now keeps its folder, with the reason in its tooltip.
class OwnPlaylists final : public QObject {
    Q_OBJECT
public:
    OwnPlaylists(QString listFile, QString cacheFolder, QSslConfiguration trust, QObject* parent = nullptr);
    ~OwnPlaylists() override;

    const OwnChannels& channels() const { return m_channels; }

    // Reads Playlists.xml and every playlist in it: files and kept copies
    // at once, addresses fetched anew in the background.
    void LoadAtStart();
    // Something the user handed the program: a playlist file or address
    // joins the others (once, however often it is opened); an address or
    // file of a single stream is to be played as it is (streamToPlay).
    void Open(const QString& thing);
    // Forgets a playlist, its kept copy too, and saves the list.
    void Remove(int index);

signals:
    // The playlists are about to change: codes of their channels still name
    // what they named.
    void aboutToChange();
    // The playlists changed; index is the one opened or renewed, -1 for none.
    void changed(int index);
    // A single stream handed over, to be played unnamed and not kept.
    void streamToPlay(const QUrl& url);
    // What was handed over cannot be opened, and why.
    void openFailed(const QString& thing, vantelo::PlaylistProblem problem);

private:
    enum class Purpose { Open, Renew };
    void Fetch(const QUrl& url, Purpose purpose);
    void OnFetched(const QString& source, Purpose purpose, const PlaylistFetch& fetch, PlaylistFetch::Outcome outcome);
    // Reads the playlist of source from bytes; a problem when it holds nothing.
    void Take(const QString& source, const QByteArray& bytes, const QUrl& base, bool cut, Purpose purpose);
    void Refuse(const QString& source, PlaylistProblem problem, Purpose purpose);
    // This run cannot read source: its folder shows the kept copy, if any.
    void TakeCopy(const QString& source, PlaylistProblem problem);
    void OpenFile(const QUrl& url);
    bool Save() const;
    OpenedPlaylist OpenedOf(const QString& source, const QString& title) const;

    QString m_listFile;
    QString m_cacheFolder;
    QSslConfiguration m_trust;
    QNetworkAccessManager m_network;
    OwnChannels m_channels;
    std::vector<OpenedPlaylist> m_remembered;  // as Playlists.xml had them
};

}  // namespace vantelo
