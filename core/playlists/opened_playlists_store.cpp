// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/playlists/opened_playlists_store.h"

#include <string_view>

#include <QSet>
#include <QUrl>
#include <tinyxml.h>

#include "core/platform/atomic_file.h"
#include "core/platform/text_limits.h"
#include "core/platform/xml_file.h"

namespace vantelo {
namespace {

constexpr char kRootElement[] = "Playlists";
constexpr char kPlaylistElement[] = "Playlist";

bool ReadPlaylists(const TiXmlDocument& document, std::vector<OpenedPlaylist>& playlists)
{
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::string_view(root->Value()) != kRootElement)
        return false;
    QSet<QString> sources;
    int elements = 0;
    for (const TiXmlElement* element = root->FirstChildElement(kPlaylistElement); element != nullptr;
         element = element->NextSiblingElement(kPlaylistElement)) {
        if (++elements > kMaxOpenedPlaylists)
            return false;
        const char* source = element->Attribute("source");
        OpenedPlaylist playlist{
            .source = source == nullptr ? QString() : QString::fromUtf8(source),
            .title = FromUtf8Limited(element->Attribute("title"), kMaxOpenedPlaylistTitleUnits),
            .openedAt = {},
        };
        if (!IsPlaylistSource(playlist.source) || sources.contains(playlist.source))
            continue;
        if (const char* opened = element->Attribute("opened")) {
            const QDateTime time = QDateTime::fromString(QString::fromUtf8(opened), Qt::ISODate);
            playlist.openedAt = time.isValid() ? time.toUTC() : QDateTime();
        }
        sources.insert(playlist.source);
        playlists.push_back(std::move(playlist));
    }
    return true;
}

}  // namespace

bool IsPlaylistSource(const QString& source)
{
    if (source.isEmpty() || source.size() > kMaxOpenedPlaylistSourceUnits)
        return false;
    const QUrl url(source, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    if (url.isLocalFile())
        return url.toLocalFile().startsWith(QLatin1Char('/'));
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
}

bool LoadOpenedPlaylists(const QString& path, std::vector<OpenedPlaylist>& playlists)
{
    playlists.clear();
    TiXmlDocument document;
    if (LoadXmlFile(path, document, kMaxOpenedPlaylistsFileBytes) != XmlReadResult::Parsed)
        return false;
    std::vector<OpenedPlaylist> read;
    if (!ReadPlaylists(document, read))
        return false;
    playlists = std::move(read);
    return true;
}

bool SaveOpenedPlaylists(const QString& path, const std::vector<OpenedPlaylist>& playlists)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement& root = *document.LinkEndChild(new TiXmlElement(kRootElement))->ToElement();
    QSet<QString> sources;
    for (const OpenedPlaylist& playlist : playlists) {
        // A file the reader would refuse, or would read otherwise, is never written.
        if (sources.size() >= kMaxOpenedPlaylists)
            break;
        if (!IsPlaylistSource(playlist.source) || sources.contains(playlist.source))
            continue;
        sources.insert(playlist.source);
        TiXmlElement& element = *root.LinkEndChild(new TiXmlElement(kPlaylistElement))->ToElement();
        element.SetAttribute("source", playlist.source.toUtf8().constData());
        element.SetAttribute("title", ToUtf8Limited(LimitUtf16(playlist.title, kMaxOpenedPlaylistTitleUnits),
                                                    4 * kMaxOpenedPlaylistTitleUnits)
                                          .constData());
        if (playlist.openedAt.isValid())
            element.SetAttribute("opened", playlist.openedAt.toUTC().toString(Qt::ISODate).toUtf8().constData());
    }
    // Through the same save as the other files: a link to a file that is not
    // a list of playlists is never written through, and an unreadable old
    // file is kept aside rather than lost.
    return ReplaceFileKeepingUnreadable(
        path, [&document](std::FILE* file) { return document.SaveFile(file); },
        [](const QString& old) {
            std::vector<OpenedPlaylist> ignored;
            return LoadOpenedPlaylists(old, ignored);
        });
}

}  // namespace vantelo
