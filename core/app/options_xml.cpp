// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/options_xml.h"

#include <utility>

#include <QStringDecoder>
#include <tinyxml.h>

namespace vantelo {
namespace {

constexpr char kIndent[] = "    ";

void Indent(int depth, QByteArray& out)
{
    for (int level = 0; level < depth; ++level)
        out += kIndent;
}

// TinyXML's reader turns a character reference back into its character
// wherever it stands, and never condenses what one produces.
void AppendCharacterReference(char32_t character, QByteArray& out)
{
    out += "&#x" + QByteArray::number(static_cast<uint>(character), 16).toUpper() + ';';
}

// Attribute values are read as they stand; element text has its white space
// condensed.
enum class Place { Attribute, Text };

// At the start of element text the reader skips these three characters along
// with white space (TiXmlBase::SkipWhiteSpace in UTF-8); 0 when none is there.
char32_t SkippedMarkAtStart(const QByteArray& utf8)
{
    if (utf8.startsWith("\xEF\xBB\xBF"))
        return 0xFEFF;
    if (utf8.startsWith("\xEF\xBF\xBE"))
        return 0xFFFE;
    if (utf8.startsWith("\xEF\xBF\xBF"))
        return 0xFFFF;
    return 0;
}

// A space of element text that condensing would drop or merge: one at either
// end, or one beside another space.
bool CondensedAway(const QByteArray& utf8, qsizetype at)
{
    return at == 0 || at == utf8.size() - 1 || utf8.at(at - 1) == ' ' || utf8.at(at + 1) == ' ';
}

QByteArray Spelled(const std::string& value, Place place)
{
    // Only valid UTF-8 goes out: the reader takes a lead byte's whole sequence
    // whatever follows it, which would swallow the start of a reference.
    const QByteArray utf8 = ValueText(value).toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype at = 0; at < utf8.size(); ++at) {
        const char c = utf8.at(at);
        const char32_t mark = place == Place::Text && at == 0 ? SkippedMarkAtStart(utf8) : 0;
        if (mark != 0) {
            AppendCharacterReference(mark, out);
            at += 2;
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (static_cast<unsigned char>(c) < 0x20 ||
                   (c == ' ' && place == Place::Text && CondensedAway(utf8, at))) {
            AppendCharacterReference(static_cast<unsigned char>(c), out);
        } else {
            out += c;
        }
    }
    return out;
}

void PrintNode(const TiXmlNode& node, int depth, QByteArray& out);

void PrintAttribute(const char* name, const std::string& value, QByteArray& out)
{
    out += ' ';
    out += name;
    out += "=\"" + Spelled(value, Place::Attribute) + '"';
}

void PrintElement(const TiXmlElement& element, int depth, QByteArray& out)
{
    Indent(depth, out);
    out += '<';
    out += element.Value();
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
        PrintAttribute(attribute->Name(), attribute->ValueStr(), out);
    const TiXmlNode* first = element.FirstChild();
    if (first == nullptr) {
        out += " />\n";
        return;
    }
    // A lone text stays on the element's line, as TinyXML writes it.
    const TiXmlText* onlyText = first == element.LastChild() ? first->ToText() : nullptr;
    if (onlyText != nullptr && !onlyText->CDATA()) {
        out += '>' + Spelled(onlyText->ValueStr(), Place::Text);
    } else {
        out += ">\n";
        for (const TiXmlNode* child = first; child != nullptr; child = child->NextSibling())
            PrintNode(*child, depth + 1, out);
        Indent(depth, out);
    }
    out += "</";
    out += element.Value();
    out += ">\n";
}

void PrintNode(const TiXmlNode& node, int depth, QByteArray& out)
{
    switch (static_cast<TiXmlNode::NodeType>(node.Type())) {
    case TiXmlNode::TINYXML_ELEMENT:
        PrintElement(*node.ToElement(), depth, out);
        return;
    case TiXmlNode::TINYXML_TEXT:
        Indent(depth, out);
        // CDATA is read byte by byte up to "]]>", which it cannot hold.
        if (node.ToText()->CDATA())
            out += "<![CDATA[" + QByteArray::fromStdString(node.ValueStr()) + "]]>\n";
        else
            out += Spelled(node.ValueStr(), Place::Text) + '\n';
        return;
    case TiXmlNode::TINYXML_COMMENT:
        // Read byte by byte up to "-->", which it cannot hold.
        Indent(depth, out);
        out += "<!--" + QByteArray::fromStdString(node.ValueStr()) + "-->\n";
        return;
    case TiXmlNode::TINYXML_UNKNOWN:
        // Read byte by byte up to the first '>', which it cannot hold.
        Indent(depth, out);
        out += '<' + QByteArray::fromStdString(node.ValueStr()) + ">\n";
        return;
    case TiXmlNode::TINYXML_DECLARATION: {
        // Out of place inside the root, but kept like anything else there.
        const TiXmlDeclaration& declaration = *node.ToDeclaration();
        Indent(depth, out);
        out += "<?xml";
        const std::pair<const char*, const char*> attributes[] = {{"version", declaration.Version()},
                                                                  {"encoding", declaration.Encoding()},
                                                                  {"standalone", declaration.Standalone()}};
        for (const auto& [name, value] : attributes) {
            if (*value != 0)
                PrintAttribute(name, value, out);
        }
        out += " ?>\n";
        return;
    }
    case TiXmlNode::TINYXML_DOCUMENT:
    case TiXmlNode::TINYXML_TYPECOUNT:
        return;  // never inside an element
    }
}

}  // namespace

QString ValueText(const std::string& value)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(value.data(), static_cast<qsizetype>(value.size())));
}

QByteArray PrintOptionsXml(const TiXmlElement& root)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    PrintElement(root, 0, out);
    return out;
}

}  // namespace vantelo
