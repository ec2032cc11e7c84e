// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/refresh/found_address_store.h"

#include <string_view>

#include <tinyxml.h>

#include "core/platform/atomic_file.h"
#include "core/platform/leading_integer.h"
#include "core/platform/text_limits.h"
#include "core/platform/xml_file.h"
#include "core/refresh/public_stream_list.h"

namespace vantelo {
namespace {

// Save and load must use the same element names; a file whose root differs is refused whole.
constexpr char kRootElement[] = "FoundAddresses";
constexpr char kChannelElement[] = "Channel";

// As the program will hold and send it: bytes that are no UTF-8 become
// replacement characters here, before the bounds are checked, not after.
std::string AttributeText(const TiXmlElement& element, const char* name)
{
    // A missing attribute becomes an empty string. For address, that empty string then fails
    // IsPlayableAlternative; for the headers it means none.
    const char* value = element.Attribute(name);
    return value != nullptr ? QString::fromUtf8(value).toStdString() : std::string();
}

// Any ISO date is accepted, including one with an offset, and is converted to UTC. An invalid one
// stays invalid, and ReadEntries then skips the entry.
QDateTime ReadTime(const std::string& text)
{
    const QDateTime time = QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

// Returns false only for a wrong root or too many Channel elements. A single bad entry is skipped,
// but it still counts toward kMaxFoundAddresses.
bool ReadEntries(const TiXmlDocument& document, std::map<ChannelCode, FoundAddress>& found)
{
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string_view(root->Value()) != kRootElement)
        return false;
    int channels = 0;
    for (const TiXmlElement* channel = root->FirstChildElement(kChannelElement); channel != nullptr;
         channel = channel->NextSiblingElement(kChannelElement)) {
        if (++channels > kMaxFoundAddresses)
            return false;
        // The cast may yield any number; IsValidChannelCode below decides whether it names a
        // channel.
        const auto code = static_cast<ChannelCode>(ReadLeadingInteger(channel->Attribute("id")));
        const std::string address = AttributeText(*channel, "address");
        const std::string referrer = AttributeText(*channel, "referrer");
        const std::string userAgent = AttributeText(*channel, "userAgent");
        const QDateTime foundAt = ReadTime(AttributeText(*channel, "found"));
        if (!IsValidChannelCode(code) || !IsPlayableAlternative(address) || !IsUsableHeader(referrer) ||
            !IsUsableHeader(userAgent) || !foundAt.isValid())
            continue;
        // try_emplace keeps the first entry for a code. The source attribute is bounded by
        // FromUtf8Limited but is not otherwise validated.
        found.try_emplace(code, FoundAddress{QString::fromStdString(address), QString::fromStdString(referrer),
                                             QString::fromStdString(userAgent), foundAt,
                                             FromUtf8Limited(channel->Attribute("source"), kMaxFoundSourceBytes)});
    }
    return true;
}

}  // namespace

// found is cleared first, so any failure leaves it empty. It is filled only after the whole file
// has read, by a move.
bool LoadFoundAddresses(const QString& path, std::map<ChannelCode, FoundAddress>& found)
{
    found.clear();
    TiXmlDocument document;
    if (LoadXmlFile(path, document, kMaxFoundAddressesFileBytes) != XmlReadResult::Parsed)
        return false;
    std::map<ChannelCode, FoundAddress> read;
    if (!ReadEntries(document, read))
        return false;
    found = std::move(read);
    return true;
}

// Entries beyond kMaxFoundAddresses are dropped in ascending code order, which is the map's order.
bool SaveFoundAddresses(const QString& path, const std::map<ChannelCode, FoundAddress>& found)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement& root = *document.LinkEndChild(new TiXmlElement(kRootElement))->ToElement();
    int written = 0;
    for (const auto& [code, address] : found) {
        // A file the reader would refuse is never written.
        if (++written > kMaxFoundAddresses)
            break;
        TiXmlElement& channel = *root.LinkEndChild(new TiXmlElement(kChannelElement))->ToElement();
        channel.SetAttribute("id", static_cast<int>(code));
        channel.SetAttribute("address", address.address.toUtf8().constData());
        channel.SetAttribute("referrer", address.referrer.toUtf8().constData());
        channel.SetAttribute("userAgent", address.userAgent.toUtf8().constData());
        // Written as UTC ISO, so ReadTime reads it back as the same instant.
        channel.SetAttribute("found", address.foundAt.toUTC().toString(Qt::ISODate).toUtf8().constData());
        channel.SetAttribute("source", ToUtf8Limited(address.source, kMaxFoundSourceBytes).constData());
    }
    // The last argument tells ReplaceFileKeepingUnreadable whether an existing file reads as a
    // found-address file, using this file's own loader.
    return ReplaceFileKeepingUnreadable(
        path, [&document](std::FILE* file) { return document.SaveFile(file); },
        [](const QString& old) {
            std::map<ChannelCode, FoundAddress> ignored;
            return LoadFoundAddresses(old, ignored);
        });
}

}  // namespace vantelo
