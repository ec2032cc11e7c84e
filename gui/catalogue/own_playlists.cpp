// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/catalogue/own_playlists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/platform/text_limits.h"
#include "core/playlists/playlist_file.h"

namespace vantelo {
namespace {

bool HasPlaylistSuffix(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8");
}

QString TitleOf(const M3uPlaylist& playlist, const QUrl& source)
{
    if (!playlist.title.isEmpty())
        return playlist.title;
    const QString name = QFileInfo(source.path()).fileName();
    return LimitUtf16(name.isEmpty() ? source.host() : name, kMaxOpenedPlaylistTitleUnits);
}

}  // namespace

OwnPlaylists::OwnPlaylists(QString listFile, QString cacheFolder, QSslConfiguration trust, QObject* parent)
    : QObject(parent), m_listFile(std::move(listFile)), m_cacheFolder(std::move(cacheFolder)), m_trust(std::move(trust))
{
}

OwnPlaylists::~OwnPlaylists() = default;

void OwnPlaylists::LoadAtStart()
{
    LoadOpenedPlaylists(m_listFile, m_remembered);
    for (const OpenedPlaylist& opened : m_remembered) {
        const QUrl url(opened.source, QUrl::StrictMode);
        if (url.isLocalFile()) {
            const PlaylistBytes read = ReadPlaylistFile(url.toLocalFile());
            if (read.problem == PlaylistProblem::None)
                Take(opened.source, read.bytes, url, read.cut, Purpose::Renew);
            else
                TakeCopy(opened.source, read.problem);
        } else {
            // The last copy stands in until the server has answered.
            TakeCopy(opened.source, PlaylistProblem::None);
            Fetch(url, Purpose::Renew);
        }
    }
}

void OwnPlaylists::Open(const QString& thing)
{
    // A leading slash makes the text a local path. Any other text longer than
    // kMaxOpenedPlaylistSourceUnits is not parsed at all, and url stays empty.
    const QString text = thing.trimmed();
    QUrl url;
    if (text.startsWith(QLatin1Char('/')))
        url = QUrl::fromLocalFile(text);
    else if (text.size() <= kMaxOpenedPlaylistSourceUnits)
        url = QUrl(text, QUrl::StrictMode);
    if (!IsPlaylistSource(url.toString(QUrl::FullyEncoded))) {
        // The failure names the user's text untrimmed, cut to the same limit so an overlong paste
        // cannot flood the message.
        emit openFailed(LimitUtf16(thing, kMaxOpenedPlaylistSourceUnits), PlaylistProblem::NotAnAddress);
        return;
    }
    if (url.isLocalFile()) {
        OpenFile(url);
        return;
    }
    // Any other address is a stream to play, as the engine will tell.
    if (HasPlaylistSuffix(url.path()))
        Fetch(url, Purpose::Open);
    else
        emit streamToPlay(url);
}

// A local file without an m3u or m3u8 suffix is never read; it is handed straight to the player as
// a stream.
void OwnPlaylists::OpenFile(const QUrl& url)
{
    if (!HasPlaylistSuffix(url.path())) {
        emit streamToPlay(url);
        return;
    }
    const QString source = url.toString(QUrl::FullyEncoded);
    const PlaylistBytes read = ReadPlaylistFile(url.toLocalFile());
    if (read.problem != PlaylistProblem::None) {
        Refuse(source, read.problem, Purpose::Open);
        return;
    }
    Take(source, read.bytes, url, read.cut, Purpose::Open);
}

void OwnPlaylists::Fetch(const QUrl& url, Purpose purpose)
{
    const QString source = url.toString(QUrl::FullyEncoded);
    // The fetch is a child of this object, bounded by kMaxPlaylistSourceBytes and
    // kOwnPlaylistDeadlineMs.
    auto* fetch = new PlaylistFetch(m_network, url, m_trust, this,
                                    {.maxBytes = kMaxPlaylistSourceBytes,
                                     .deadlineMs = kOwnPlaylistDeadlineMs,
                                     .maxVariants = 0});
    // The lambda captures source, so the result is filed under the address as given, even when the
    // body came from elsewhere after a redirect.
    connect(fetch, &PlaylistFetch::finished, this, [this, fetch, source, purpose](PlaylistFetch::Outcome outcome) {
        OnFetched(source, purpose, *fetch, outcome);
        // This is deleteLater rather than delete because the fetch is still emitting finished when
        // this runs.
        fetch->deleteLater();
    });
}

void OwnPlaylists::OnFetched(const QString& source, Purpose purpose, const PlaylistFetch& fetch,
                             PlaylistFetch::Outcome outcome)
{
    switch (outcome) {
    case PlaylistFetch::Outcome::Fetched:
        // Relative entries resolve against finalUrl, the address after any redirect. cut is false
        // because an oversized body arrives as TooLarge instead.
        Take(source, fetch.body(), fetch.finalUrl(), false, purpose);
        return;
    case PlaylistFetch::Outcome::TooLarge:
        Refuse(source, PlaylistProblem::TooLarge, purpose);
        return;
    case PlaylistFetch::Outcome::Failed:
        Refuse(source, PlaylistProblem::NoAnswer, purpose);
        return;
    }
}

void OwnPlaylists::Take(const QString& source, const QByteArray& bytes, const QUrl& base, bool cut, Purpose purpose)
{
    M3uPlaylist content = ParseM3uPlaylist(bytes, base);
    // An HLS stream handed over by the user is played rather than listed. On renewal the same
    // content falls to the next check and is refused as NoChannels.
    if (content.isHlsStream && purpose == Purpose::Open) {
        // A channel's own playlist: one stream, played where it is.
        emit streamToPlay(QUrl(source, QUrl::StrictMode));
        return;
    }
    if (content.isHlsStream || content.entries.empty()) {
        Refuse(source, PlaylistProblem::NoChannels, purpose);
        return;
    }
    const QString title = TitleOf(content, QUrl(source, QUrl::StrictMode));
    // aboutToChange precedes Put, so listeners can still read channel codes against the old
    // playlists.
    emit aboutToChange();
    const int index = m_channels.Put({.opened = OpenedOf(source, title),
                                      .content = std::move(content),
                                      .problem = PlaylistProblem::None,
                                      .readAt = QDateTime::currentDateTimeUtc(),
                                      .cut = cut});
    // A negative index means Put took no room for it. The problem is reported through openFailed
    // even on renewal, and no copy is kept.
    if (index < 0) {
        emit openFailed(source, PlaylistProblem::TooMany);
        return;
    }
    // In this file a copy is kept only from bytes that parsed to at least one entry and no HLS
    // stream, so TakeCopy has something to show later.
    KeepPlaylistCopy(m_cacheFolder, source, bytes);
    // Only the user's opens save the list; renewals at start leave Playlists.xml as it is. changed
    // carries the index only for an open, and -1 otherwise.
    if (purpose == Purpose::Open)
        Save();
    emit changed(purpose == Purpose::Open ? index : -1);
}

void OwnPlaylists::Refuse(const QString& source, PlaylistProblem problem, Purpose purpose)
{
    // An open reports the problem to the user. A renewal instead falls back to the kept copy,
    // marked with the problem.
    if (purpose == Purpose::Open)
        emit openFailed(source, problem);
    else
        TakeCopy(source, problem);
}

void OwnPlaylists::TakeCopy(const QString& source, PlaylistProblem problem)
{
    const QUrl url(source, QUrl::StrictMode);
    // The title is left empty so that OpenedOf can supply the remembered one.
    OwnPlaylist playlist{.opened = OpenedOf(source, {}), .content = {}, .problem = problem, .readAt = {}, .cut = false};
    const PlaylistBytes copy = ReadPlaylistFile(PlaylistCopyPath(m_cacheFolder, source));
    // A copy that cannot be read, or that parses as an HLS stream, leaves content empty and readAt
    // invalid. The folder still appears, carrying the problem.
    if (copy.problem == PlaylistProblem::None) {
        M3uPlaylist content = ParseM3uPlaylist(copy.bytes, url);
        if (!content.isHlsStream) {
            playlist.content = std::move(content);
            // The copy's modified time tells how old the shown channels are.
            playlist.readAt = copy.modifiedAt;
        }
    }
    emit aboutToChange();
    m_channels.Put(std::move(playlist));
    emit changed(-1);
}

void OwnPlaylists::Remove(int index)
{
    // An out-of-range index is ignored silently.
    if (index < 0 || index >= static_cast<int>(m_channels.playlists().size()))
        return;
    // The kept copy is deleted before the entry goes, since its path derives from the entry's
    // source.
    QFile::remove(PlaylistCopyPath(m_cacheFolder, m_channels.playlists()[static_cast<std::size_t>(index)].opened.source));
    emit aboutToChange();
    m_channels.Remove(index);
    Save();
    emit changed(-1);
}

// Returns false when the folder cannot be made or the write fails; the callers in this file ignore
// the result.
bool OwnPlaylists::Save() const
{
    // On a first run the folder is made by the first save, which may be this one.
    return QDir().mkpath(QFileInfo(m_listFile).path()) && SaveOpenedPlaylists(m_listFile, m_channels.Opened());
}

OpenedPlaylist OwnPlaylists::OpenedOf(const QString& source, const QString& title) const
{
    // What was known of it is kept: when it was first opened, and its title
    // while the playlist itself cannot be read.
    OpenedPlaylist opened{.source = source, .title = title, .openedAt = QDateTime::currentDateTimeUtc()};
    // The current entry wins over the remembered one. The loop takes a remembered match only while
    // known is still null, so only the first match counts.
    const int index = m_channels.IndexOf(source);
    const OpenedPlaylist* known = index >= 0 ? &m_channels.playlists()[static_cast<std::size_t>(index)].opened : nullptr;
    for (const OpenedPlaylist& remembered : m_remembered) {
        if (known == nullptr && remembered.source == source)
            known = &remembered;
    }
    if (known != nullptr) {
        if (known->openedAt.isValid())
            opened.openedAt = known->openedAt;
        if (opened.title.isEmpty())
            opened.title = known->title;
    }
    // A title comes first from the argument, then from what was known, and finally from the
    // address. For example, TakeCopy passes no title, so a playlist remembered as "News" stays
    // "News" while it cannot be read.
    if (opened.title.isEmpty())
        opened.title = TitleOf({}, QUrl(source, QUrl::StrictMode));
    return opened;
}

}  // namespace vantelo
