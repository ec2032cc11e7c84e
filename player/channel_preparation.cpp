// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/channel_preparation.h"

#include <utility>

#include <QUrl>

#include "player/hls_variant_choice.h"

namespace vantelo {

ChannelPreparation::ChannelPreparation(QNetworkAccessManager& network, QSslConfiguration trust, Timing timing,
                                       QObject* parent)
    : QObject(parent), m_network(network), m_trust(std::move(trust)), m_timing(timing)
{
    m_afterSelected.setSingleShot(true);
    m_afterSelected.setInterval(m_timing.afterSelectedMs);
    connect(&m_afterSelected, &QTimer::timeout, this, [this] { Fetch(m_address); });
}

ChannelPreparation::~ChannelPreparation() = default;

void ChannelPreparation::Select(const QString& address)
{
    if (address == m_address)
        return;
    Drop();
    m_address = address;
    if (!m_address.isEmpty())
        m_afterSelected.start();
}

std::optional<PlayTarget> ChannelPreparation::Take(const QString& address)
{
    const bool fresh = IsReady(address) && m_preparedAt.elapsed() <= m_timing.freshForMs;
    const std::optional<PlayTarget> target = fresh ? m_target : std::nullopt;
    Drop();
    m_address.clear();
    return target;
}

bool ChannelPreparation::IsReady(const QString& address) const
{
    return !address.isEmpty() && address == m_address && m_target.has_value();
}

void ChannelPreparation::Fetch(const QString& url)
{
    m_fetch = std::make_unique<PlaylistFetch>(m_network, QUrl(url), m_trust);
    connect(m_fetch.get(), &PlaylistFetch::finished, this, &ChannelPreparation::OnFetched);
}

void ChannelPreparation::OnFetched(PlaylistFetch::Outcome outcome)
{
    // The fetch goes when this returns; read what is needed of it first.
    const std::unique_ptr<PlaylistFetch> fetch = std::move(m_fetch);
    const std::optional<PlayTarget> variant = std::exchange(m_variantBeingChecked, std::nullopt);
    // A playlist too large or not there: playing the channel finds out again
    // and says why; there is nothing to start from.
    if (outcome != PlaylistFetch::Outcome::Fetched)
        return;
    if (variant) {
        Ready(*variant);
        return;
    }
    m_variantBeingChecked = ChooseHlsVariant(fetch->body(), fetch->finalUrl());
    if (m_variantBeingChecked)
        Fetch(m_variantBeingChecked->url);
    else
        Ready(PlayTarget{m_address});
}

void ChannelPreparation::Ready(const PlayTarget& target)
{
    m_target = target;
    m_preparedAt.start();
}

void ChannelPreparation::Drop()
{
    m_afterSelected.stop();
    m_fetch.reset();  // cancels the request under way
    m_variantBeingChecked.reset();
    m_target.reset();
}

}  // namespace vantelo
