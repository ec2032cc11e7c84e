// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/browser/channel_search.h"

#include "core/playlists/own_channel_code.h"

#include <algorithm>

#include <QStringList>


namespace vantelo {
namespace {

QString GroupCaption(const LanguageTexts& texts, int table)
{
    const BoundedList<QString>& section =
        IsCountryTable(table) ? texts.section(Section::Countries) : texts.section(Section::Groups);
    const int entry = IsCountryTable(table) ? table - kGenreTableCount - 1 : table;
    return entry < section.size() ? section.at(entry) : QString();
}

}  // namespace

QString FoldForSearch(const QString& text)
{
    // Decomposed, a letter with an accent is the letter followed by marks
    // that can simply be dropped; compatibility forms (ligatures, full-width
    // letters) become their plain letters at the same time.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        folded.append(c);
    }
    return folded.toCaseFolded().simplified();
}

ChannelSearch::ChannelSearch(const ChannelLists& names, const LanguageTexts& texts, const OwnChannels* own)
{
    m_entries.reserve(kChannelCount);
    for (const CatalogueTable& table : kCatalogueTables) {
        const QString group = GroupCaption(texts, table.number);
        const QString foldedGroup = FoldForSearch(group);
        const BoundedList<QString>& tableNames = names[static_cast<std::size_t>(table.number - 1)];
        for (int index = 0; index < table.channelCount; ++index) {
            const QString name = index < tableNames.size() ? tableNames.at(index) : QString();
            m_entries.push_back({{MakeChannelCode(table.number, index), name, group}, FoldForSearch(name), foldedGroup});
        }
    }
    if (own != nullptr)
        AddOwnChannels(*own);
}

void ChannelSearch::AddOwnChannels(const OwnChannels& own)
{
    const std::vector<OwnPlaylist>& playlists = own.playlists();
    for (std::size_t p = 0; p < playlists.size(); ++p) {
        const std::vector<M3uEntry>& entries = playlists[p].content.entries;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            QString group = playlists[p].opened.title;
            if (!entries[e].group.isEmpty())
                group += QStringLiteral(" · ") + entries[e].group;
            const ChannelCode code = MakeOwnChannelCode(static_cast<int>(p), static_cast<int>(e));
            m_entries.push_back({{code, entries[e].name, group}, FoldForSearch(entries[e].name), FoldForSearch(group)});
        }
    }
}

std::vector<const ChannelSearch::Entry*> ChannelSearch::Find(const QString& query,
                                                          const std::function<bool(ChannelCode)>& rankDown) const
{
    const QString folded = FoldForSearch(query);
    if (folded.isEmpty())
        return {};
    const QStringList words = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<const Entry*> nameStarts;
    std::vector<const Entry*> nameContains;
    std::vector<const Entry*> groupMatches;
    for (const Prepared& prepared : m_entries) {
        bool inName = true;
        bool found = true;
        for (const QString& word : words) {
            const bool nameHas = prepared.foldedName.contains(word);
            inName = inName && nameHas;
            if (!nameHas && !prepared.foldedGroup.contains(word)) {
                found = false;
                break;
            }
        }
        if (!found)
            continue;
        if (inName && prepared.foldedName.startsWith(folded))
            nameStarts.push_back(&prepared.entry);
        else if (inName)
            nameContains.push_back(&prepared.entry);
        else
            groupMatches.push_back(&prepared.entry);
    }
    nameStarts.insert(nameStarts.end(), nameContains.begin(), nameContains.end());
    nameStarts.insert(nameStarts.end(), groupMatches.begin(), groupMatches.end());
    if (rankDown)
        std::stable_partition(nameStarts.begin(), nameStarts.end(),
                              [&rankDown](const Entry* entry) { return !rankDown(entry->code); });
    return nameStarts;
}

}  // namespace vantelo
