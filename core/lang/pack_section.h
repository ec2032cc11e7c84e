// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "core/lang/named_texts.h"

namespace vantelo {

// An optional section of Main.xml: the texts of a feature added to the
// program, found by their entry names rather than by position. Declared once,
// as its element name and every entry with its English words; each {name} in
// the English is filled in by the program and must stay in every translation.
// A pack may leave out any entry or the whole section: what it lacks is shown
// in English. The registry of every such section is optional_sections.h.
struct PackSection {
    const char* name;
    std::span<const NamedText> entries;
};

// The words of every enumerator of a texts enumeration, in order. The
// enumeration's TextOf() is its one declaration: a switch with a case per
// enumerator (the compiler asks for a missing one) that gives nothing past
// the last, so that its entries can be counted here.
template <typename Text>
constexpr std::size_t CountTexts()
{
    std::size_t count = 0;
    while (TextOf(static_cast<Text>(count)).name != nullptr)
        ++count;
    return count;
}

template <typename Text>
constexpr std::array<NamedText, CountTexts<Text>()> EveryText()
{
    std::array<NamedText, CountTexts<Text>()> all{};
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = TextOf(static_cast<Text>(i));
    return all;
}

// One section's entries taken from two enumerations, one after the other.
template <std::size_t First, std::size_t Second>
constexpr std::array<NamedText, First + Second> JoinTexts(const std::array<NamedText, First>& first,
                                                          const std::array<NamedText, Second>& second)
{
    std::array<NamedText, First + Second> all{};
    for (std::size_t i = 0; i < First; ++i)
        all[i] = first[i];
    for (std::size_t i = 0; i < Second; ++i)
        all[First + i] = second[i];
    return all;
}

// A text of an optional section in the pack's words, else in English.
template <typename Text>
QString TextIn(const NamedTexts& texts, Text which)
{
    return texts.text(TextOf(which));
}

}  // namespace vantelo
