// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/playlists/m3u_playlist.h"

#include <algorithm>
#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "core/platform/one_line_text.h"

namespace vantelo {
namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// What a local entry may be: the kinds of file the engine plays as a channel.
// A playlist naming /etc/passwd or a device gets nothing played.
const QStringList kLocalMediaSuffixes = {
    QStringLiteral("ts"),  QStringLiteral("m2ts"), QStringLiteral("mts"),  QStringLiteral("mp4"),
    QStringLiteral("m4v"), QStringLiteral("mkv"),  QStringLiteral("webm"), QStringLiteral("avi"),
    QStringLiteral("mov"), QStringLiteral("flv"),  QStringLiteral("mpg"),  QStringLiteral("mpeg"),
    QStringLiteral("ogv"), QStringLiteral("mp3"),  QStringLiteral("aac"),  QStringLiteral("m4a"),
    QStringLiteral("ogg"), QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("flac"),
    QStringLiteral("wav"), QStringLiteral("m3u8"),
};

// Text of a playlist on one line, without the controls that reverse the
// direction of what follows (a name could otherwise show as another's), cut
// to length.
QString CleanText(const QString& text, qsizetype maxLength)
{
    QString clean;
    for (const QChar c : OneLineText(text)) {
        const char16_t code = c.unicode();
        const bool directionOverride = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
        if (!directionOverride)
            clean += c;
    }
    clean = clean.trimmed();
    if (clean.size() > maxLength)
        clean.truncate(maxLength);
    return clean;
}

// The attributes and the name of "#EXTINF:-1 tvg-id="x" group-title="News",Name".
// Quoted values may hold commas, so the line is walked, not split.
struct ExtInf {
    QString name;
    QString tvgId;
    QString tvgName;
    QString group;
};

ExtInf ParseExtInf(const QString& line)
{
    ExtInf info;
    qsizetype at = line.indexOf(QLatin1Char(':')) + 1;
    // The duration comes first, up to white space or the comma.
    while (at < line.size() && !line[at].isSpace() && line[at] != QLatin1Char(','))
        ++at;
    while (at < line.size() && line[at] != QLatin1Char(',')) {
        if (line[at].isSpace()) {
            ++at;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='), at);
        if (equals < 0)
            break;
        const QString key = line.mid(at, equals - at).trimmed().toLower();
        QString value;
        at = equals + 1;
        if (at < line.size() && line[at] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), at + 1);
            const qsizetype end = close < 0 ? line.size() : close;
            value = line.mid(at + 1, end - at - 1);
            at = end + 1;
        } else {
            qsizetype end = at;
            while (end < line.size() && !line[end].isSpace() && line[end] != QLatin1Char(','))
                ++end;
            value = line.mid(at, end - at);
            at = end;
        }
        if (key == QLatin1String("tvg-id"))
            info.tvgId = CleanText(value, kMaxM3uTextLength);
        else if (key == QLatin1String("tvg-name"))
            info.tvgName = CleanText(value, kMaxM3uTextLength);
        else if (key == QLatin1String("group-title"))
            info.group = CleanText(value, kMaxM3uTextLength);
    }
    if (at < line.size())
        info.name = CleanText(line.mid(at + 1), kMaxM3uTextLength);
    return info;
}

// The address of an entry as the engine is to be handed it, or nothing when
// it is never played.
std::optional<QString> AcceptedAddress(const QString& written, const QUrl& source)
{
    if (written.size() > kMaxM3uAddressLength)
        return std::nullopt;
    // Bytes that are no text (broken UTF-8, control characters) are no address,
    // though they would resolve as one against the playlist's own.
    const bool text = std::none_of(written.cbegin(), written.cend(), [](QChar c) {
        return c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control;
    });
    if (!text)
        return std::nullopt;
    const QUrl url(written);
    const QString scheme = url.scheme().toLower();
    const auto web = [](const QUrl& address) -> std::optional<QString> {
        const QString addressScheme = address.scheme().toLower();
        if (!address.isValid() || address.host().isEmpty() ||
            (addressScheme != QLatin1String("http") && addressScheme != QLatin1String("https")))
            return std::nullopt;
        return address.toString(QUrl::FullyEncoded);
    };
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return web(url);  // data:, javascript: and the like are refused there
    // Relative to a playlist on a server: an address on that server.
    if (!source.isLocalFile())
        return scheme.isEmpty() ? web(source.resolved(url)) : std::nullopt;
    // A local playlist: a local media file, as a path or a file: address.
    const QString path = scheme.isEmpty() ? QFileInfo(source.toLocalFile()).dir().absoluteFilePath(written)
                                          : url.toLocalFile();
    const QFileInfo file(QDir::cleanPath(path));
    if (!file.isAbsolute() || !kLocalMediaSuffixes.contains(file.suffix(), Qt::CaseInsensitive))
        return std::nullopt;
    return QUrl::fromLocalFile(file.filePath()).toString(QUrl::FullyEncoded);
}

// The last part of an address's path, for an entry without a name; the
// whole address when that part is empty or shows as nothing ("%20").
QString NameFromAddress(const QString& address)
{
    const QString part = QUrl(address).path().section(QLatin1Char('/'), -1);
    const QString name = CleanText(QUrl::fromPercentEncoding(part.toUtf8()), kMaxM3uTextLength);
    return name.isEmpty() ? CleanText(address, kMaxM3uTextLength) : name;
}

}  // namespace

M3uPlaylist ParseM3uPlaylist(QByteArrayView text, const QUrl& source)
{
    M3uPlaylist playlist;
    if (text.startsWith(kByteOrderMark))
        text = text.sliced(kByteOrderMark.size());
    std::optional<ExtInf> pending;
    QString pendingGroup;
    QString referrer;
    QString userAgent;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        QByteArrayView bytes = text.sliced(at, end - at);
        at = end + 1;
        if (bytes.size() > kMaxM3uLineBytes)
            continue;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
                pending = ParseExtInf(line);
            } else if (line.startsWith(QLatin1String("#EXTGRP:"), Qt::CaseInsensitive)) {
                pendingGroup = CleanText(line.mid(8), kMaxM3uTextLength);
            } else if (line.startsWith(QLatin1String("#EXTVLCOPT:http-referrer="), Qt::CaseInsensitive)) {
                referrer = CleanText(line.mid(25), kMaxM3uHeaderLength);
            } else if (line.startsWith(QLatin1String("#EXTVLCOPT:http-user-agent="), Qt::CaseInsensitive)) {
                userAgent = CleanText(line.mid(27), kMaxM3uHeaderLength);
            } else if (line.startsWith(QLatin1String("#PLAYLIST:"), Qt::CaseInsensitive)) {
                playlist.title = CleanText(line.mid(10), kMaxM3uTextLength);
            } else if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF"), Qt::CaseInsensitive) ||
                       line.startsWith(QLatin1String("#EXT-X-TARGETDURATION"), Qt::CaseInsensitive) ||
                       line.startsWith(QLatin1String("#EXT-X-MEDIA-SEQUENCE"), Qt::CaseInsensitive)) {
                // A stream's own playlist: its lines are variants or segments, not channels.
                M3uPlaylist stream;
                stream.isHlsStream = true;
                return stream;
            }
            continue;
        }
        if (static_cast<int>(playlist.entries.size()) >= kMaxM3uEntries) {
            ++playlist.entriesLeftOut;
        } else if (const std::optional<QString> address = AcceptedAddress(line, source)) {
            M3uEntry entry;
            entry.address = *address;
            if (pending) {
                entry.name = !pending->name.isEmpty() ? pending->name : pending->tvgName;
                entry.tvgId = pending->tvgId;
                entry.group = pending->group;
            }
            if (entry.group.isEmpty())
                entry.group = pendingGroup;
            if (entry.name.isEmpty())
                entry.name = NameFromAddress(entry.address);
            entry.referrer = referrer;
            entry.userAgent = userAgent;
            playlist.entries.push_back(std::move(entry));
        } else {
            ++playlist.addressesRefused;
        }
        // What an #EXTINF and its options said holds for the one entry after them.
        pending.reset();
        pendingGroup.clear();
        referrer.clear();
        userAgent.clear();
    }
    return playlist;
}

}  // namespace vantelo
