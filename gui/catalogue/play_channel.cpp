// SPDX-License-Identifier: GPL-3.0-or-later
// The play routine and the preparation of a selected channel: operations of
// the channel window that belong with the catalogue, since they join a
// channel code to its stream address.

#include "gui/browser/channel_window.h"

#include <QToolButton>

#include "core/catalogue/channel_address.h"
#include "core/platform/event_guard.h"

namespace vantelo {

void CChannelDlg::PlayChannel(ChannelCode code)
{
    if (code == 0)
        return;
    // From the first play on, the channel playing can be added to the favourites.
    if (!m_favButtons.empty())
        m_favButtons.front()->setEnabled(true);
    if (m_wiring.setMainTitle)
        m_wiring.setMainTitle(kProductName + QStringLiteral(" - ") + m_strCurName);
    // A favourite whose code names no catalogue channel (a hand-edited file)
    // has no address: it shows its name and plays nothing.
    const QString address = DecodeChannelAddress(code, *m_wiring.addressTable);
    if (!address.isEmpty() && m_wiring.player != nullptr)
        m_wiring.player->SetUrl(address);
    emit channelPlayed();
}

void CChannelDlg::PrepareChannel(ChannelCode code)
{
    if (!m_wiring.prepareChannel)
        return;
    m_wiring.prepareChannel(code != 0 ? DecodeChannelAddress(code, *m_wiring.addressTable) : QString());
}

}  // namespace vantelo
