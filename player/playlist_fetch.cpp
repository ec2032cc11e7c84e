// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/playlist_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include "core/app/http_user_agent.h"

namespace vantelo {

PlaylistFetch::PlaylistFetch(QNetworkAccessManager& network, const QUrl& url, const QSslConfiguration& trust,
                             QObject* parent, PlaylistFetchLimits limits, const StreamRequestHeaders& headers)
    : QObject(parent), m_limits(limits), m_finalUrl(url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(m_limits.deadlineMs);
    // Also for a plain HTTP address: it may redirect to HTTPS.
    request.setSslConfiguration(trust);
    // Asked as the engine asks, so that a server cannot tell the check from
    // the play and answer each differently. Asking for no compression also
    // keeps Qt from inflating the body itself, which it does without bound:
    // a body compressed all the same is inflated here, within the bound.
    const StreamRequestHeaders usable = UsableHeaders(headers);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      usable.userAgent.isEmpty() ? QByteArray(kHttpUserAgent) : usable.userAgent.toUtf8());
    if (!usable.referrer.isEmpty())
        request.setRawHeader("Referer", usable.referrer.toUtf8());
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Range", "bytes=0-");
    request.setRawHeader("Icy-MetaData", "1");
    m_reply = network.get(request);
    // Qt's network thread would otherwise read on into memory of its own as
    // fast as the server sends, whatever this fetch has taken of it.
    m_reply->setReadBufferSize(m_limits.maxBytes + 1);
    connect(m_reply, &QNetworkReply::readyRead, this, &PlaylistFetch::OnReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &PlaylistFetch::OnFinished);
    // The transfer time-out only notices silence; a server can keep a fetch
    // alive with a byte now and then.
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(m_limits.deadlineMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] { Finish(Outcome::Failed); });
    m_deadline.start();
}

PlaylistFetch::~PlaylistFetch()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void PlaylistFetch::OnReadyRead()
{
    // Read as it arrives, inflated: the bound holds for what the playlist
    // would take in memory, and for the bytes on the wire.
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (encoding.isEmpty() || encoding == "identity") {
        m_body += m_reply->read(m_limits.maxBytes + 1 - m_body.size());
    } else if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
        if (!m_inflate)
            m_inflate = std::make_unique<BoundedInflate>(m_limits.maxBytes);
        switch (m_inflate->Feed(m_reply->readAll(), m_body)) {
        case BoundedInflate::Result::More:
        case BoundedInflate::Result::Ended:
            break;
        case BoundedInflate::Result::TooLarge:
            Finish(Outcome::TooLarge);
            return;
        case BoundedInflate::Result::Broken:
            Finish(Outcome::Failed);
            return;
        }
    } else {
        // Neither can the engine read it.
        Finish(Outcome::Failed);
        return;
    }
    if (m_body.size() > m_limits.maxBytes ||
        (m_limits.maxVariants > 0 && m_body.count("#EXT-X-STREAM-INF:") > m_limits.maxVariants))
        Finish(Outcome::TooLarge);
}

void PlaylistFetch::OnFinished()
{
    if (m_done)
        return;
    // Reading the rest may finish the fetch, and whoever receives finished()
    // may delete it then.
    const QPointer<PlaylistFetch> alive(this);
    OnReadyRead();
    if (!alive || m_done)
        return;
    m_finalUrl = m_reply->url();
    Finish(m_reply->error() == QNetworkReply::NoError ? Outcome::Fetched : Outcome::Failed);
}

void PlaylistFetch::Finish(Outcome outcome)
{
    if (m_done)
        return;
    m_done = true;
    m_deadline.stop();
    if (outcome != Outcome::Fetched)
        m_body.clear();
    if (m_reply) {
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }
    emit finished(outcome);
}

}  // namespace vantelo
