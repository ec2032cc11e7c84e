// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/hls_targets.h"

namespace vantelo {

void HlsTargets::Remember(const QString& address, const PlayTarget& target)
{
    if (m_targets.size() >= kMaxAddresses)
        m_targets.clear();
    m_targets.insert(address, target);
}

void HlsTargets::Forget(const QString& address)
{
    m_targets.remove(address);
}

std::optional<QString> HlsTargets::StartLoad(const QString& address)
{
    const auto known = m_targets.constFind(address);
    m_loadPlaysRememberedVariant = known != m_targets.constEnd() && known->url != address;
    if (known == m_targets.constEnd())
        return std::nullopt;
    return known->url;
}

}  // namespace vantelo
