// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/playlists/own_channels.h"

#include <QCryptographicHash>

#include "core/playlists/own_channel_code.h"

namespace vantelo {
namespace {

QString KeyFrom(const QString& source, const QString& address)
{
    const QByteArray both = source.toUtf8() + '\n' + address.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(both, QCryptographicHash::Sha256).toHex().left(16));
}

}  // namespace

QString OwnChannels::KeyOf(ChannelCode code) const
{
    const OwnPlaylist* playlist = PlaylistOf(code);
    const M3uEntry* entry = Find(code);
    return playlist != nullptr && entry != nullptr ? KeyFrom(playlist->opened.source, entry->address) : QString();
}

const QHash<QString, ChannelCode>& OwnChannels::CodesByKey() const
{
    if (m_codesByKey)
        return *m_codesByKey;
    QHash<QString, ChannelCode> codes;
    for (std::size_t p = 0; p < m_playlists.size(); ++p) {
        const std::vector<M3uEntry>& entries = m_playlists[p].content.entries;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const QString key = KeyFrom(m_playlists[p].opened.source, entries[e].address);
            if (!codes.contains(key))
                codes.insert(key, MakeOwnChannelCode(static_cast<int>(p), static_cast<int>(e)));
        }
    }
    m_codesByKey = std::move(codes);
    return *m_codesByKey;
}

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
    m_codesByKey.reset();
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
    m_codesByKey.reset();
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
