// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include <QString>

#include "core/lang/named_texts.h"
#include "core/lang/pack_section.h"
#include "core/platform/bounded_list.h"

namespace vantelo {

// The sections of Main.xml, in the order the texts are kept.
enum class Section {
    MainMenu = 0,
    ContexMenu,  // the element's name in every pack, spelt this way
    ChannelsDialog,
    LanguagesDialog,
    AboutDialog,
    DonateDialog,
    Groups,
    Countries,
};

inline constexpr int kSectionCount = 8;

inline constexpr std::array<const char*, kSectionCount> kSectionElementNames = {
    "MainMenu", "ContexMenu", "ChannelsDialog", "LanguagesDialog",
    "AboutDialog", "DonateDialog", "Groups", "Countries",
};

// Fewest entries each section must hold for the windows that read it.
inline constexpr std::array<int, kSectionCount> kSectionMinimumEntries = {16, 10, 9, 4, 5, 3, 12, 7};

// Longest text of one entry, in UTF-16 code units; longer texts are cut.
inline constexpr qsizetype kMaxLanguageTextUnits = 1999;

// One list of texts per section; an entry is addressed by section and position.
// Beside them, the texts of the optional sections (optional_sections.h),
// addressed by section and entry name.
class LanguageTexts {
public:
    BoundedList<QString>& section(Section which) { return m_sections[static_cast<int>(which)]; }
    const BoundedList<QString>& section(Section which) const { return m_sections[static_cast<int>(which)]; }

    // The entry at a position; a missing one raises InvalidArgumentError.
    const QString& text(Section which, qsizetype entry) const { return section(which).at(entry); }

    // The texts a pack gives for an optional section; empty when it has none,
    // which shows every one of them in English.
    NamedTexts& named(const PackSection& which) { return m_named[which.name]; }
    const NamedTexts& named(const PackSection& which) const
    {
        static const NamedTexts none;
        const auto found = m_named.find(std::string_view(which.name));
        return found != m_named.end() ? found->second : none;
    }

    bool isEmpty() const
    {
        for (const auto& list : m_sections) {
            if (!list.isEmpty())
                return false;
        }
        for (const auto& [name, texts] : m_named) {
            if (!texts.isEmpty())
                return false;
        }
        return true;
    }

    void clear()
    {
        for (auto& list : m_sections)
            list.clear();
        m_named.clear();
    }

private:
    std::array<BoundedList<QString>, kSectionCount> m_sections;
    std::map<std::string, NamedTexts, std::less<>> m_named;  // by section name
};

}  // namespace vantelo
