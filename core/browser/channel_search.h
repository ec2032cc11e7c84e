// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "core/catalogue/channel_code.h"
#include "core/catalogue/channel_lists.h"
#include "core/lang/language_texts.h"
#include "core/playlists/own_channels.h"

namespace vantelo {

// Text as the search compares it: case folded, accents taken off ("Télé" and
// "tele" are the same), runs of spaces made one.
QString FoldForSearch(const QString& text);

// Finding a channel by what a viewer remembers of it: part of its name, or its
// genre or country as the current pack names them. Built once per language;
// every query then only compares prepared texts, so results keep up with typing.
class ChannelSearch {
public:
    struct Entry {
        ChannelCode code = 0;
        QString name;   // as the catalogue tree shows it
        QString group;  // genre or country caption in the current pack
    };

    // Over every catalogue channel, then every channel of the user's own
    // playlists (own may be nullptr), whose group is their playlist's title
    // and group; a name or caption the pack lacks is left empty rather than
    // stopping the search.
    ChannelSearch(const ChannelLists& names, const LanguageTexts& texts, const OwnChannels* own = nullptr);

    // Channels whose name or group contains every word of the query: those
    // whose name starts with the query first, then other name matches, then
    // channels found by their group; in catalogue order within each. The
    // channels rankDown names (those the last check found not answering) come
    // after all others, in the same order among themselves. Empty query:
    // nothing.
    std::vector<const Entry*> Find(const QString& query,
                                   const std::function<bool(ChannelCode)>& rankDown = {}) const;

    qsizetype size() const { return static_cast<qsizetype>(m_entries.size()); }

private:
    void AddOwnChannels(const OwnChannels& own);

    struct Prepared {
        Entry entry;
        QString foldedName;
        QString foldedGroup;
    };
    std::vector<Prepared> m_entries;
};

}  // namespace vantelo
