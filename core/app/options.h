// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "core/app/option_types.h"

class TiXmlDocument;
class TiXmlElement;

namespace vantelo {

// The program's own options (option_declarations.h) as Options.xml holds them,
// together with everything else the file holds:
//
//   <Options>
//       <ChannelWindowTab value="1" />
//   </Options>
//
// Each option is the first child element of the root that bears its name; its
// value is the "value" attribute, because TinyXML keeps an attribute's white
// space where it condenses an element's text. Elements no declaration names
// (written by a newer version, or by hand), and comments and text between
// them, are kept as they were and in their place, and so are the root's own
// attributes. Nothing outside the root element is kept.
class Options {
public:
    // No entries: every option reads as its default.
    Options();
    // The options of a parsed Options.xml, taken over whole; nullopt when the
    // document's first element is not an Options element.
    static std::optional<Options> FromDocument(std::unique_ptr<TiXmlDocument> document);

    Options(const Options& other);
    Options& operator=(const Options& other);
    Options(Options&& other) noexcept;
    Options& operator=(Options&& other) noexcept;
    ~Options();

    // The option's value, or its default where the value is missing, not a
    // number or out of bounds. Text is cut at the option's limit.
    int Get(const IntegerOption& option) const;
    QString Get(const TextOption& option) const;

    // Replaces the option's element, in its place, by one that holds just this
    // value; appends it when there is none. A number out of bounds sets the
    // default, as it would read anyway; text is cut at the limit.
    void Set(const IntegerOption& option, int value);
    void Set(const TextOption& option, const QString& value);

    // The root element, with every entry in the file's order: what a save writes.
    const TiXmlElement& Root() const;

    // Only the options set through Set(), in their order, without anything else
    // the file held: what a save falls back to when the whole would not read
    // back as written (options_store.h).
    Options OnlySetByProgram() const;

private:
    explicit Options(std::unique_ptr<TiXmlDocument> document);
    void SetValue(const char* name, const std::string& value);

    std::unique_ptr<TiXmlDocument> m_document;  // its first element is the root
    std::vector<std::string> m_setNames;        // of the options Set() since reading
};

}  // namespace vantelo
