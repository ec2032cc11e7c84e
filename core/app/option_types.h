// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include <QtGlobal>

namespace vantelo {

// The kinds of option that Options.xml holds (options.h). A declaration is
// checked while the program compiles: a name that is not a plain XML name, a
// default outside its bounds or a text default longer than its limit stops the
// build, so the file can never be written with an element its reader refuses.

// Letters, digits, '_', '-' and '.', starting with a letter or '_': a name that
// every XML reader accepts, TinyXML's included. Colons are left out because
// they mean namespaces elsewhere.
constexpr bool IsOptionName(std::string_view name)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.empty() || !letter(name.front()))
        return false;
    for (const char c : name) {
        if (!letter(c) && !digit(c) && c != '-' && c != '.')
            return false;
    }
    return true;
}

// A whole number from minimum to maximum. A missing value, one that is not a
// number and one outside the bounds all read as the default.
struct IntegerOption {
    consteval IntegerOption(const char* optionName, int defaultOf, int least, int most)
        : name(optionName), defaultValue(defaultOf), minimum(least), maximum(most)
    {
        if (!IsOptionName(name))
            throw "an option's name must be a plain XML name";
        if (least > most || defaultOf < least || defaultOf > most)
            throw "an option's default must lie within its bounds";
    }

    const char* name;
    int defaultValue;
    int minimum;
    int maximum;
};

// UTF-16 code units that UTF-8 text takes: one per character, two for a
// character beyond the Basic Multilingual Plane (a four-byte sequence).
constexpr qsizetype Utf16Units(std::string_view utf8)
{
    qsizetype units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Text of at most maxUnits UTF-16 code units; a longer text is cut there,
// never inside a surrogate pair. A missing value reads as the default (UTF-8).
struct TextOption {
    consteval TextOption(const char* optionName, const char* defaultOf, qsizetype limit)
        : name(optionName), defaultValue(defaultOf), maxUnits(limit)
    {
        if (!IsOptionName(name))
            throw "an option's name must be a plain XML name";
        if (limit < 1 || Utf16Units(defaultOf) > limit)
            throw "an option's default must fit its length limit";
    }

    const char* name;
    const char* defaultValue;
    qsizetype maxUnits;
};

}  // namespace vantelo
