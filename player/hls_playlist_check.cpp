// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/hls_playlist_check.h"

#include <QUrl>

#include "player/hls_variant_choice.h"

namespace vantelo {

HlsPlaylistCheck::HlsPlaylistCheck(QNetworkAccessManager& network, QSslConfiguration trust, QString address,
                                   StreamRequestHeaders headers)
    : m_network(network), m_trust(std::move(trust)), m_address(std::move(address)), m_headers(std::move(headers))
{
    Fetch(PlayTarget{m_address});
}

HlsPlaylistCheck::~HlsPlaylistCheck() = default;

void HlsPlaylistCheck::Fetch(const PlayTarget& target)
{
    m_target = target;
    m_fetch = std::make_unique<PlaylistFetch>(m_network, QUrl(target.url), m_trust, nullptr, PlaylistFetchLimits{},
                                              m_headers);
    connect(m_fetch.get(), &PlaylistFetch::finished, this, &HlsPlaylistCheck::OnFetched);
}

void HlsPlaylistCheck::OnFetched(PlaylistFetch::Outcome outcome)
{
    // The fetch goes when this returns; read what is needed of it first.
    const std::unique_ptr<PlaylistFetch> fetch = std::move(m_fetch);
    switch (outcome) {
    case PlaylistFetch::Outcome::TooLarge:
        Finish(Outcome::TooLarge);
        return;
    case PlaylistFetch::Outcome::Failed:
        Finish(Outcome::Failed);
        return;
    case PlaylistFetch::Outcome::Fetched:
        break;
    }
    if (m_readsVariant) {
        Finish(Outcome::Passed);
        return;
    }
    const std::optional<PlayTarget> variant = ChooseHlsVariant(fetch->body(), fetch->finalUrl());
    if (!variant) {
        Finish(Outcome::Passed);
        return;
    }
    m_readsVariant = true;
    Fetch(*variant);
}

void HlsPlaylistCheck::Finish(Outcome outcome)
{
    m_outcome = outcome;
    emit finished(outcome);
}

}  // namespace vantelo
