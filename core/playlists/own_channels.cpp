// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/playlists/own_channels.h"

#include "core/playlists/own_channel_code.h"

namespace vantelo {

const OwnPlaylist* OwnChannels::PlaylistOf(ChannelCode code) const
{
    if (!IsOwnChannelCode(code))
        return nullptr;
    const auto index = static_cast<std::size_t>(OwnPlaylistOf(code));
    return index < m_playlists.size() ? &m_playlists[index] : nullptr;
}

const M3uEntry* OwnChannels::Find(ChannelCode code) const
{
    const OwnPlaylist* playlist = PlaylistOf(code);
    if (playlist == nullptr)
        return nullptr;
    const auto entry = static_cast<std::size_t>(OwnEntryOf(code));
    return entry < playlist->content.entries.size() ? &playlist->content.entries[entry] : nullptr;
}

int OwnChannels::IndexOf(const QString& source) const
{
    for (std::size_t i = 0; i < m_playlists.size(); ++i) {
        if (m_playlists[i].opened.source == source)
            return static_cast<int>(i);
    }
    return -1;
}

int OwnChannels::Put(OwnPlaylist playlist)
{
    const int index = IndexOf(playlist.opened.source);
    if (index >= 0) {
        m_playlists[static_cast<std::size_t>(index)] = std::move(playlist);
        return index;
    }
    if (static_cast<int>(m_playlists.size()) >= kMaxOpenedPlaylists)
        return -1;
    m_playlists.push_back(std::move(playlist));
    return static_cast<int>(m_playlists.size()) - 1;
}

void OwnChannels::Remove(int index)
{
    if (index >= 0 && index < static_cast<int>(m_playlists.size()))
        m_playlists.erase(m_playlists.begin() + index);
}

std::vector<OpenedPlaylist> OwnChannels::Opened() const
{
    std::vector<OpenedPlaylist> opened;
    opened.reserve(m_playlists.size());
    for (const OwnPlaylist& playlist : m_playlists)
        opened.push_back(playlist.opened);
    return opened;
}

}  // namespace vantelo
