// SPDX-License-Identifier: GPL-3.0-or-later
// The play routine and the preparation of a selected channel: operations of
// the channel window that belong with the catalogue, since they join a
// channel code to its stream address, in the built-in table or in the
// user's own playlists.

#include "gui/browser/channel_window.h"

#include <QToolButton>

#include "core/catalogue/channel_address.h"
#include "core/platform/event_guard.h"
#include "core/playlists/own_channel_code.h"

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
    RememberOwnChannelPlayed(code);
    // A favourite whose code names no catalogue channel (a hand-edited file)
    // has no address: it shows its name and plays nothing.
    const QString address = AddressOf(code);
    if (!address.isEmpty() && m_wiring.player != nullptr)
        m_wiring.player->SetUrlWithHeaders(address, HeadersOf(code));
    emit channelPlayed();
}

void CChannelDlg::PrepareChannel(ChannelCode code)
{
    if (!m_wiring.prepareChannel)
        return;
    m_wiring.prepareChannel(code != 0 ? AddressOf(code) : QString(), HeadersOf(code));
}

StreamRequestHeaders CChannelDlg::HeadersOf(ChannelCode code) const
{
    if (const FoundAddress* found = FoundAddressOf(code))
        return {.referrer = found->referrer, .userAgent = found->userAgent};
    const M3uEntry* entry = m_wiring.ownChannels != nullptr ? m_wiring.ownChannels->Find(code) : nullptr;
    if (entry == nullptr)
        return {};
    return {.referrer = entry->referrer, .userAgent = entry->userAgent};
}

QString CChannelDlg::AddressOf(ChannelCode code) const
{
    if (const FoundAddress* found = FoundAddressOf(code))
        return found->address;
    if (!IsOwnChannelCode(code))
        return DecodeChannelAddress(code, *m_wiring.addressTable);
    const M3uEntry* entry = m_wiring.ownChannels != nullptr ? m_wiring.ownChannels->Find(code) : nullptr;
    return entry != nullptr ? entry->address : QString();
}

// A catalogue channel whose own address did not answer at the last check
// plays the address found for it in the public channel database.
const FoundAddress* CChannelDlg::FoundAddressOf(ChannelCode code) const
{
    return m_wiring.streamCheck != nullptr ? m_wiring.streamCheck->FoundAddressOf(code) : nullptr;
}

}  // namespace vantelo
