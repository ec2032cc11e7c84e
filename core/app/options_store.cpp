// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/options_store.h"

#include <cstdio>
#include <memory>
#include <optional>

#include <QFileInfo>
#include <tinyxml.h>

#include "core/app/options_xml.h"
#include "core/platform/atomic_file.h"
#include "core/platform/xml_file.h"

namespace vantelo {
namespace {

std::optional<Options> ParseOptions(const QByteArray& bytes)
{
    auto document = std::make_unique<TiXmlDocument>();
    if (ParseXmlBytes(bytes, *document) != XmlReadResult::Parsed)
        return std::nullopt;
    return Options::FromDocument(std::move(document));
}

// Whether the reader takes these bytes and finds in them what prints as the
// same bytes again, so that a later save changes nothing by itself.
bool ReadsBackAsWritten(const QByteArray& bytes)
{
    const std::optional<Options> read = ParseOptions(bytes);
    return read && PrintOptionsXml(read->Root()) == bytes;
}

}  // namespace

bool LoadOptions(const QString& path, Options& options)
{
    if (!QFileInfo::exists(path)) {
        options = Options();
        return true;
    }
    // Parsed in place and taken over whole: a file at the size bound makes a
    // tree of some 70 MB, which is not copied.
    auto document = std::make_unique<TiXmlDocument>();
    if (LoadXmlFile(path, *document) != XmlReadResult::Parsed)
        return false;
    std::optional<Options> read = Options::FromDocument(std::move(document));
    if (!read)
        return false;
    options = std::move(*read);
    return true;
}

bool SaveOptions(const QString& path, const Options& options)
{
    QByteArray bytes = PrintOptionsXml(options.Root());
    if (!ReadsBackAsWritten(bytes)) {
        qWarning("Saving %s: what it held beside the program's own options is left out, because written out "
                 "in full it would not read back",
                 qPrintable(path));
        bytes = PrintOptionsXml(options.OnlySetByProgram().Root());
        if (!ReadsBackAsWritten(bytes)) {
            qWarning("Cannot save %s: the options would not read back as written", qPrintable(path));
            return false;
        }
    }
    return ReplaceFileKeepingUnreadable(
        path,
        [&bytes](std::FILE* file) {
            return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file) ==
                   static_cast<std::size_t>(bytes.size());
        },
        [](const QString& old) {
            Options ignored;
            return LoadOptions(old, ignored);
        });
}

}  // namespace vantelo
