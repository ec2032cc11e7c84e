// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/channel_preparation.h"

namespace vantelo {

ChannelPreparation::ChannelPreparation(QNetworkAccessManager& network, QSslConfiguration trust, Timing timing,
                                       QObject* parent)
    : QObject(parent), m_network(network), m_trust(std::move(trust)), m_timing(timing)
{
    m_afterSelected.setSingleShot(true);
    m_afterSelected.setInterval(m_timing.afterSelectedMs);
    connect(&m_afterSelected, &QTimer::timeout, this, &ChannelPreparation::Check);
}

ChannelPreparation::~ChannelPreparation() = default;

void ChannelPreparation::Select(const QString& address, const StreamRequestHeaders& headers, bool checkPlaylists)
{
    if (address == m_address && headers == m_headers)
        return;
    Drop();
    m_address = address;
    m_headers = headers;
    m_checkPlaylists = checkPlaylists;
    if (!m_address.isEmpty())
        m_afterSelected.start();
}

std::unique_ptr<HlsPlaylistCheck> ChannelPreparation::Take(const QString& address,
                                                           const StreamRequestHeaders& headers)
{
    std::unique_ptr<HlsPlaylistCheck> check;
    if (!address.isEmpty() && address == m_address && headers == m_headers && m_check) {
        const bool underWay = !m_check->outcome().has_value();
        const bool freshlyPassed = IsReady(address, headers) && m_passedAt.elapsed() <= m_timing.freshForMs;
        if (underWay || freshlyPassed) {
            m_check->disconnect(this);
            check = std::move(m_check);
        }
    }
    Drop();
    m_address.clear();
    m_headers = {};
    return check;
}

bool ChannelPreparation::IsReady(const QString& address, const StreamRequestHeaders& headers) const
{
    return !address.isEmpty() && address == m_address && headers == m_headers && m_check &&
           m_check->outcome() == HlsPlaylistCheck::Outcome::Passed;
}

void ChannelPreparation::Check()
{
    if (!m_checkPlaylists) {
        emit ready();
        return;
    }
    m_check = std::make_unique<HlsPlaylistCheck>(m_network, m_trust, m_address, m_headers);
    // A playlist too large or not there: playing the channel finds out again
    // and says why; there is nothing to start from.
    connect(m_check.get(), &HlsPlaylistCheck::finished, this, [this](HlsPlaylistCheck::Outcome outcome) {
        if (outcome == HlsPlaylistCheck::Outcome::Passed)
            m_passedAt.start();
        emit ready();
    });
}

void ChannelPreparation::Drop()
{
    m_afterSelected.stop();
    m_check.reset();  // cancels the requests under way
}

}  // namespace vantelo
