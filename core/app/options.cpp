// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include <tinyxml.h>

#include "core/app/options_xml.h"
#include "core/platform/text_limits.h"

namespace vantelo {
namespace {

constexpr char kRootName[] = "Options";
constexpr char kValueAttribute[] = "value";

// The value attribute of the option's element; nullptr when either is missing.
const std::string* StoredValue(const TiXmlElement& root, const char* name)
{
    const TiXmlElement* element = root.FirstChildElement(name);
    return element != nullptr ? element->Attribute(std::string(kValueAttribute)) : nullptr;
}

// Decimal digits with an optional sign, white space around them allowed ("1",
// " -3 ", "+2"). Anything else ("", "1x", "0x1", "1.0", "+-1") is no number.
std::optional<long long> ParseInteger(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return std::nullopt;
    }
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// XML has no zero character, but TinyXML reads "&#x0;" as a zero byte, and its
// own copying of a tree (a copy of Options, setting an option) cuts a value
// there. A zero therefore reads as U+FFFD, like other bytes that are no text.
constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";

void ReplaceZeroBytes(TiXmlNode& node)
{
    const auto replaced = [](std::string value) {
        for (std::size_t at = value.find('\0'); at != std::string::npos; at = value.find('\0', at))
            value.replace(at, 1, kReplacementCharacter);
        return value;
    };
    if (TiXmlElement* element = node.ToElement()) {
        for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            if (attribute->ValueStr().find('\0') != std::string::npos)
                attribute->SetValue(replaced(attribute->ValueStr()));
        }
    } else if (node.ToText() != nullptr && node.ValueStr().find('\0') != std::string::npos) {
        node.SetValue(replaced(node.ValueStr()));
    }
    for (TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
        ReplaceZeroBytes(*child);
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Options::Options() : m_document(std::make_unique<TiXmlDocument>())
{
    m_document->LinkEndChild(new TiXmlElement(kRootName));
}

Options::Options(std::unique_ptr<TiXmlDocument> document) : m_document(std::move(document)) {}

std::optional<Options> Options::FromDocument(std::unique_ptr<TiXmlDocument> document)
{
    TiXmlElement* root = document->RootElement();
    if (root == nullptr || root->ValueStr() != kRootName)
        return std::nullopt;
    ReplaceZeroBytes(*root);
    return Options(std::move(document));
}

Options::Options(const Options& other)
    : m_document(std::make_unique<TiXmlDocument>(*other.m_document)), m_setNames(other.m_setNames)
{
}

Options& Options::operator=(const Options& other)
{
    Options copy(other);
    *this = std::move(copy);
    return *this;
}

Options::Options(Options&& other) noexcept = default;
Options& Options::operator=(Options&& other) noexcept = default;
Options::~Options() = default;

int Options::Get(const IntegerOption& option) const
{
    const std::string* stored = StoredValue(Root(), option.name);
    const std::optional<long long> value = stored != nullptr ? ParseInteger(*stored) : std::nullopt;
    if (!value || *value < option.minimum || *value > option.maximum)
        return option.defaultValue;
    return static_cast<int>(*value);
}

QString Options::Get(const TextOption& option) const
{
    const std::string* stored = StoredValue(Root(), option.name);
    if (stored == nullptr)
        return QString::fromUtf8(option.defaultValue);
    return LimitUtf16(ValueText(*stored), option.maxUnits);
}

void Options::Set(const IntegerOption& option, int value)
{
    const bool inBounds = value >= option.minimum && value <= option.maximum;
    SetValue(option.name, std::to_string(inBounds ? value : option.defaultValue));
}

void Options::Set(const TextOption& option, const QString& value)
{
    const QString text = LimitUtf16(value, option.maxUnits).replace(QChar(0), QChar::ReplacementCharacter);
    SetValue(option.name, text.toUtf8().toStdString());
}

void Options::SetValue(const char* name, const std::string& value)
{
    TiXmlElement replacement(name);
    replacement.SetAttribute(std::string(kValueAttribute), value);
    TiXmlElement& root = *m_document->RootElement();
    if (TiXmlElement* old = root.FirstChildElement(name))
        root.ReplaceChild(old, replacement);
    else
        root.InsertEndChild(replacement);
    if (!Contains(m_setNames, name))
        m_setNames.emplace_back(name);
}

const TiXmlElement& Options::Root() const { return *m_document->RootElement(); }

Options Options::OnlySetByProgram() const
{
    Options own;
    TiXmlElement& ownRoot = *own.m_document->RootElement();
    std::vector<std::string> copied;
    for (const TiXmlElement* element = Root().FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // The first element of a name is the option; a later one is only kept.
        if (Contains(m_setNames, element->ValueStr()) && !Contains(copied, element->ValueStr())) {
            ownRoot.InsertEndChild(*element);
            copied.push_back(element->ValueStr());
        }
    }
    own.m_setNames = m_setNames;
    return own;
}

}  // namespace vantelo
