// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/probe/stream_check_store.h"

#include <optional>
#include <string_view>

#include <tinyxml.h>

#include "core/platform/atomic_file.h"
#include "core/platform/leading_integer.h"
#include "core/platform/text_limits.h"
#include "core/platform/xml_file.h"

namespace vantelo {
namespace {

constexpr char kRootElement[] = "StreamCheck";
constexpr char kChannelElement[] = "Channel";

std::optional<Verdict> VerdictNamed(const char* name)
{
    if (name == nullptr)
        return std::nullopt;
    for (const Verdict verdict : kVerdicts) {
        if (VerdictName(verdict) == std::string_view(name))
            return verdict;
    }
    return std::nullopt;
}

QDateTime ReadTime(const char* text)
{
    if (text == nullptr)
        return {};
    QDateTime time = QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

bool ReadResults(const TiXmlDocument& document, StreamCheckResults& results)
{
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string_view(root->Value()) != kRootElement)
        return false;
    results.checkedAt = ReadTime(root->Attribute("checked"));
    if (!results.checkedAt.isValid())
        return false;
    int channels = 0;
    for (const TiXmlElement* channel = root->FirstChildElement(kChannelElement); channel != nullptr;
         channel = channel->NextSiblingElement(kChannelElement)) {
        if (++channels > kMaxStreamCheckChannels)
            return false;
        const auto verdict = VerdictNamed(channel->Attribute("verdict"));
        if (!verdict)
            continue;
        const auto code = static_cast<ChannelCode>(ReadLeadingInteger(channel->Attribute("id")));
        results.outcomes.try_emplace(
            code, StreamCheckOutcome{*verdict, FromUtf8Limited(channel->Attribute("detail"), kMaxStreamCheckDetailUnits)});
    }
    return true;
}

}  // namespace

bool LoadStreamCheck(const QString& path, StreamCheckResults& results)
{
    results = {};
    TiXmlDocument document;
    if (LoadXmlFile(path, document, kMaxStreamCheckFileBytes) != XmlReadResult::Parsed)
        return false;
    StreamCheckResults read;
    if (!ReadResults(document, read))
        return false;
    results = std::move(read);
    return true;
}

bool SaveStreamCheck(const QString& path, const StreamCheckResults& results)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement& root = *document.LinkEndChild(new TiXmlElement(kRootElement))->ToElement();
    root.SetAttribute("checked", results.checkedAt.toUTC().toString(Qt::ISODate).toUtf8().constData());
    int written = 0;
    for (const auto& [code, outcome] : results.outcomes) {
        // A file the reader would refuse is never written.
        if (++written > kMaxStreamCheckChannels)
            break;
        TiXmlElement& channel = *root.LinkEndChild(new TiXmlElement(kChannelElement))->ToElement();
        // Written as signed numbers, as Favorites.xml does; read back to all 32 bits.
        channel.SetAttribute("id", static_cast<int>(code));
        channel.SetAttribute("verdict", std::string(VerdictName(outcome.verdict)).c_str());
        channel.SetAttribute("detail",
                             ToUtf8Limited(LimitUtf16(outcome.detail, kMaxStreamCheckDetailUnits), 4 * kMaxStreamCheckDetailUnits)
                                 .constData());
    }
    // Through the same save as the other files: a link to a file that is not
    // a check's results is never written through, and an unreadable old file
    // is kept aside rather than lost.
    return ReplaceFileKeepingUnreadable(
        path, [&document](std::FILE* file) { return document.SaveFile(file); },
        [](const QString& old) {
            StreamCheckResults ignored;
            return LoadStreamCheck(old, ignored);
        });
}

}  // namespace vantelo
