// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/harness/fuzz_harness.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QUrl>
#include <tinyxml.h>

#include "core/app/option_declarations.h"
#include "core/app/options_store.h"
#include "core/app/settings_store.h"
#include "core/browser/favorites_store.h"
#include "core/browser/own_favorites.h"
#include "core/catalogue/channel_address.h"
#include "core/catalogue/load_channels.h"
#include "core/probe/stream_check_store.h"
#include "core/refresh/found_address_store.h"
#include "core/refresh/public_stream_list.h"
#include "core/lang/load_language.h"
#include "core/platform/text_limits.h"
#include "core/platform/xml_file.h"
#include "core/playlists/m3u_playlist.h"
#include "core/playlists/opened_playlists_store.h"

namespace vantelo::fuzz {
namespace {

[[noreturn]] void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz harness: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

void Check(bool holds, const char* what)
{
    if (!holds)
        Broken(what);
}

// A good English pack, the fallback of both pack readers.
constexpr char kEnglishMain[] = "<Language><MainMenu><i>File</i></MainMenu><Groups><i>Music</i></Groups></Language>";
constexpr char kEnglishChannels[] =
    "<Channels><Music><c name='One' description='First'/></Music><Spain><c name='Dos' description=''/></Spain>"
    "</Channels>";

void WriteFile(const QString& path, const void* data, std::size_t size)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int file = open(encoded.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        Broken("cannot write into the scratch folder");
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(file, bytes, size);
        if (written <= 0)
            Broken("cannot write into the scratch folder");
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    close(file);
}

// One scratch folder per process, removed at exit; on a RAM disk when there is
// one, because every input is written to it.
class Scratch {
public:
    static const Scratch& Get()
    {
        static const Scratch scratch;
        return scratch;
    }

    QString languages() const { return m_root + QStringLiteral("/Languages"); }
    QString file(const char* name) const { return m_root + QLatin1Char('/') + QLatin1String(name); }

private:
    Scratch()
    {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/vantelo-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            Broken("cannot create the scratch folder");
        m_root = QFile::decodeName(pattern.c_str());
        QDir().mkpath(languages() + QStringLiteral("/English"));
        QDir().mkpath(languages() + QStringLiteral("/Fuzz"));
        WriteFile(languages() + QStringLiteral("/English/Main.xml"), kEnglishMain, sizeof kEnglishMain - 1);
        WriteFile(languages() + QStringLiteral("/English/Channels.xml"), kEnglishChannels, sizeof kEnglishChannels - 1);
        s_root = m_root;
        std::atexit([] { QDir(s_root).removeRecursively(); });
    }

    QString m_root;
    static inline QString s_root;
};

class CountingPrompter : public Prompter {
public:
    void ShowMessage(const QString&, const QString&, PromptIcon) override { ++messages; }
    bool Ask(const QString&, const QString&) override { return false; }
    int messages = 0;
};

bool WithinLimit(const BoundedList<QString>& list, qsizetype units)
{
    for (const QString& text : list.items()) {
        if (text.size() > units)
            return false;
    }
    return true;
}

std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

// Options read beside the program's own, so that both kinds and their limits
// meet the input: a number with wide bounds and a short text.
constexpr IntegerOption kFuzzNumber{"Number", 7, -1000, 1000};
constexpr TextOption kFuzzText{"Text", "none", 8};

struct OptionValues {
    int tab;
    int number;
    QString text;

    bool operator==(const OptionValues&) const = default;
};

OptionValues ValuesOf(const Options& options)
{
    return {options.Get(kChannelWindowTab), options.Get(kFuzzNumber), options.Get(kFuzzText)};
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts what is logged while it lives: a save that has to leave something
// out, or cannot write, says so in the log.
class LogCounter {
public:
    LogCounter() : m_previous(qInstallMessageHandler(&Count)) { s_messages = 0; }
    ~LogCounter() { qInstallMessageHandler(m_previous); }
    LogCounter(const LogCounter&) = delete;
    LogCounter& operator=(const LogCounter&) = delete;

    int messages() const { return s_messages; }

private:
    static void Count(QtMsgType, const QMessageLogContext&, const QString&) { ++s_messages; }

    QtMessageHandler m_previous;
    static inline int s_messages = 0;
};

void CheckAddress(const QString& address)
{
    Check(address.size() <= kMaxAddressUnits, "an address longer than the limit");
    Check(address.isEmpty() || !address.back().isSpace(), "an address with trailing white space");
}

}  // namespace

XmlShape BuiltShape(const TiXmlDocument& document)
{
    XmlShape shape;
    std::vector<std::pair<const TiXmlNode*, int>> pending;
    for (const TiXmlNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling())
        pending.emplace_back(node, 1);
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const TiXmlElement* element = node->ToElement();
        if (element == nullptr)
            continue;
        shape.depth = std::max(shape.depth, depth);
        int attributes = 0;
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next())
            ++attributes;
        shape.attributes = std::max(shape.attributes, attributes);
        for (const TiXmlNode* child = element->FirstChild(); child != nullptr; child = child->NextSibling())
            pending.emplace_back(child, depth + 1);
    }
    return shape;
}

void RunMainXml(const std::uint8_t* data, std::size_t size)
{
    const Scratch& scratch = Scratch::Get();
    WriteFile(scratch.languages() + QStringLiteral("/Fuzz/Main.xml"), data, size);
    QString language = QStringLiteral("Fuzz");
    LanguageTexts texts;
    CountingPrompter prompter;
    Check(LoadLanguage(language, texts, prompter, scratch.languages()), "the English fallback was not read");
    if (language == QStringLiteral("Fuzz")) {
        Check(prompter.messages == 0, "a warning although the pack was read");
    } else {
        Check(language == QStringLiteral("English"), "fell back to another language than English");
        Check(prompter.messages == 1, "no single warning before the fallback");
        Check(texts.text(Section::MainMenu, 0) == QStringLiteral("File"), "the fallback texts are not English");
    }
    for (int number = 0; number < kSectionCount; ++number)
        Check(WithinLimit(texts.section(static_cast<Section>(number)), kMaxLanguageTextUnits), "a text over the limit");
}

void RunChannelsXml(const std::uint8_t* data, std::size_t size)
{
    const Scratch& scratch = Scratch::Get();
    WriteFile(scratch.languages() + QStringLiteral("/Fuzz/Channels.xml"), data, size);
    ChannelLists names;
    ChannelLists descriptions;
    Check(LoadChannels(QStringLiteral("Fuzz"), names, descriptions, scratch.languages()),
          "the English fallback was not read");
    for (int table = 0; table < kTableCount; ++table) {
        Check(names[table].size() == descriptions[table].size(), "names and descriptions of different lengths");
        Check(WithinLimit(names[table], kMaxChannelNameUnits), "a channel name over the limit");
        Check(WithinLimit(descriptions[table], kMaxChannelDescriptionUnits), "a description over the limit");
    }
    for (int table = 1; table <= kTableCount; ++table) {
        for (int index = 0; index < names[table - 1].size(); ++index)
            (void)ChannelText(names, MakeChannelCode(table, index));
    }
}

void RunSettingsXml(const std::uint8_t* data, std::size_t size)
{
    const QString path = Scratch::Get().file("Settings.xml");
    WriteFile(path, data, size);
    SettingsRecord record;
    record.language = QStringLiteral("untouched");
    if (LoadSettings(path, record)) {
        Check(record.language.size() <= kMaxSettingsLanguageUnits, "a language name over the limit");
    } else {
        Check(record.language == QStringLiteral("untouched"), "a failed load changed the record");
    }
}

void RunFavoritesXml(const std::uint8_t* data, std::size_t size)
{
    const QString path = Scratch::Get().file("Favorites.xml");
    WriteFile(path, data, size);
    FavoritesLists lists;
    lists.names.append(QStringLiteral("kept"));
    lists.codes.append(1);
    lists.icons.append(2);
    const bool loaded = LoadFavorites(path, lists);
    Check(lists.codes.size() == lists.names.size() && lists.icons.size() == lists.names.size(),
          "favourite lists of different lengths");
    Check(lists.names.at(0) == QStringLiteral("kept"), "the favourites already there were changed");
    Check(loaded || lists.size() == 1, "a failed load appended favourites");
    Check(WithinLimit(lists.names, kMaxFavoriteNameUnits), "a favourite name over the limit");
}

void RunStreamCheckXml(const std::uint8_t* data, std::size_t size)
{
    const QString path = Scratch::Get().file("StreamCheck.xml");
    WriteFile(path, data, size);
    StreamCheckResults results;
    results.outcomes[1] = {Verdict::Timeout, QStringLiteral("left from before")};
    if (!LoadStreamCheck(path, results)) {
        Check(results == StreamCheckResults(), "a failed load left results behind");
        return;
    }
    Check(results.checkedAt.isValid(), "results without a check time");
    Check(results.outcomes.size() <= static_cast<std::size_t>(kMaxStreamCheckChannels), "more channels than allowed");
    for (const auto& [code, outcome] : results.outcomes)
        Check(outcome.detail.size() <= kMaxStreamCheckDetailUnits, "a detail over the limit");
    // A store never writes a file that it would refuse to read back.
    const QString copy = Scratch::Get().file("StreamCheck.saved.xml");
    Check(SaveStreamCheck(copy, results), "results that were read could not be saved");
    StreamCheckResults again;
    Check(LoadStreamCheck(copy, again) && again == results, "saved results did not read back the same");
}

void RunFoundAddressesXml(const std::uint8_t* data, std::size_t size)
{
    const QString path = Scratch::Get().file("FoundAddresses.xml");
    WriteFile(path, data, size);
    std::map<ChannelCode, FoundAddress> found{{1, {QStringLiteral("http://left.example/"), {}, {}, {}, {}}}};
    if (!LoadFoundAddresses(path, found)) {
        Check(found.empty(), "a failed load left addresses behind");
        return;
    }
    Check(found.size() <= static_cast<std::size_t>(kMaxFoundAddresses), "more addresses than allowed");
    for (const auto& [code, address] : found) {
        Check(IsValidChannelCode(code), "an address for no catalogue channel");
        Check(IsPlayableAlternative(address.address.toStdString()), "an address the player may not be handed");
        Check(IsUsableHeader(address.referrer.toStdString()) && IsUsableHeader(address.userAgent.toStdString()),
              "a header that may not be sent");
        Check(address.foundAt.isValid(), "an address without its date");
    }
    const QString copy = Scratch::Get().file("FoundAddresses.saved.xml");
    Check(SaveFoundAddresses(copy, found), "addresses that were read could not be saved");
    std::map<ChannelCode, FoundAddress> again;
    Check(LoadFoundAddresses(copy, again) && again == found, "saved addresses did not read back the same");
}

void RunPublicStreamList(const std::uint8_t* data, std::size_t size)
{
    const std::set<std::string> wanted = {"ABCNews.au", "3sat.de", "9XJalwa.in"};
    std::FILE* file = std::tmpfile();
    Check(file != nullptr, "no temporary file");
    std::fwrite(data, 1, size, file);
    std::rewind(file);
    PublicStreams streams{{"left", {}}};
    std::string error;
    if (ReadPublicStreams(file, wanted, streams, error)) {
        for (const auto& [channel, alternatives] : streams) {
            Check(wanted.contains(channel), "a channel nobody asked for");
            Check(alternatives.size() <= kMaxAlternativesPerChannel, "more alternatives than allowed");
            for (const PublicStream& stream : alternatives) {
                Check(IsPlayableAlternative(stream.address), "an address the player may not be handed");
                Check(IsUsableHeader(stream.referrer) && IsUsableHeader(stream.userAgent), "a header that may not be sent");
            }
        }
    } else {
        Check(streams.empty() && !error.empty(), "a refused list left streams behind or said nothing");
    }
    std::rewind(file);
    std::set<std::string> blocked{"left"};
    if (ReadBlocklist(file, wanted, blocked, error)) {
        for (const std::string& channel : blocked)
            Check(wanted.contains(channel), "a blocked channel nobody asked for");
    } else {
        Check(blocked.empty(), "a refused blocklist left channels behind");
    }
    std::fclose(file);
}

void RunPlaylistsXml(const std::uint8_t* data, std::size_t size)
{
    const QString path = Scratch::Get().file("Playlists.xml");
    WriteFile(path, data, size);
    std::vector<OpenedPlaylist> playlists = {{QStringLiteral("http://left.example/x.m3u"), {}, {}}};
    if (!LoadOpenedPlaylists(path, playlists)) {
        Check(playlists.empty(), "a failed load left playlists behind");
        return;
    }
    Check(playlists.size() <= static_cast<std::size_t>(kMaxOpenedPlaylists), "more playlists than allowed");
    QSet<QString> sources;
    for (const OpenedPlaylist& playlist : playlists) {
        Check(IsPlaylistSource(playlist.source), "a source that cannot be opened");
        Check(!sources.contains(playlist.source), "a source twice");
        sources.insert(playlist.source);
        Check(playlist.title.size() <= kMaxOpenedPlaylistTitleUnits, "a title over the limit");
    }
    // A store never writes a file that it would refuse to read back.
    const QString copy = Scratch::Get().file("Playlists.saved.xml");
    Check(SaveOpenedPlaylists(copy, playlists), "playlists that were read could not be saved");
    std::vector<OpenedPlaylist> again;
    Check(LoadOpenedPlaylists(copy, again) && again == playlists, "saved playlists did not read back the same");
}

void RunM3uPlaylist(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QUrl& source : {QUrl::fromLocalFile(QStringLiteral("/home/viewer/list.m3u")),
                               QUrl(QStringLiteral("https://lists.example/tv/list.m3u"))}) {
        const M3uPlaylist playlist = ParseM3uPlaylist(text, source);
        Check(playlist.entries.size() <= static_cast<std::size_t>(kMaxM3uEntries), "more entries than allowed");
        Check(!playlist.isHlsStream || playlist.entries.empty(), "a stream's own playlist taken as a list");
        for (const M3uEntry& entry : playlist.entries) {
            const QUrl address(entry.address);
            const bool web = address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
            Check(web || (source.isLocalFile() && address.isLocalFile()), "an address that is never to be played");
            Check(!entry.name.isEmpty() && entry.name.size() <= kMaxM3uTextLength, "a name empty or over the limit");
            Check(entry.group.size() <= kMaxM3uTextLength, "a group over the limit");
            Check(entry.userAgent.size() <= kMaxM3uHeaderLength && entry.referrer.size() <= kMaxM3uHeaderLength,
                  "a header over the limit");
            for (const QString& shown : {entry.name, entry.group, entry.userAgent, entry.referrer}) {
                Check(std::none_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }),
                      "a control character in a text");
            }
        }
    }
}

void RunOptionsXml(const std::uint8_t* data, std::size_t size)
{
    const QString path = Scratch::Get().file("Options.xml");
    WriteFile(path, data, size);
    Options options;
    options.Set(kFuzzNumber, 123);
    if (!LoadOptions(path, options)) {
        Check(options.Get(kFuzzNumber) == 123, "a failed load changed the options");
        return;
    }
    const OptionValues read = ValuesOf(options);
    Check(read.tab >= kChannelWindowTab.minimum && read.tab <= kChannelWindowTab.maximum, "a tab out of bounds");
    Check(read.number >= kFuzzNumber.minimum && read.number <= kFuzzNumber.maximum, "a number out of bounds");
    Check(read.text.size() <= kFuzzText.maxUnits, "a text over the limit");
    Check(QStringView(read.text).isValidUtf16(), "a text with half a surrogate pair");

    // A store never writes a file that it would refuse to read back; and an
    // input this small never makes it leave anything out.
    const QString copy = Scratch::Get().file("Options.saved.xml");
    {
        const LogCounter log;
        Check(SaveOptions(copy, options), "options that were read could not be saved");
        Check(log.messages() == 0, "the save left out part of what was read");
    }
    const QByteArray saved = FileBytes(copy);
    Options again;
    Check(LoadOptions(copy, again) && ValuesOf(again) == read, "saved options did not read back the same");
    Check(SaveOptions(copy, again) && FileBytes(copy) == saved, "saving what was read back changed the file");

    // A text set from what was read, cut at the limit, reads back as set.
    again.Set(kFuzzText, read.text + read.text);
    const QString set = again.Get(kFuzzText);
    Check(set == LimitUtf16(read.text + read.text, kFuzzText.maxUnits), "a set text was not cut at the limit");
    Options reread;
    Check(SaveOptions(copy, again) && LoadOptions(copy, reread) && reread.Get(kFuzzText) == set,
          "a set text did not read back as set");

    // The favourites among the own channels: bounded, and written back as read.
    const std::vector<OwnFavorite> own = ParseOwnFavorites(options.Get(kOwnFavorites));
    Check(static_cast<int>(own.size()) <= kMaxOwnFavorites, "more own favourites than the bound");
    for (const OwnFavorite& favorite : own)
        Check(favorite.position >= 0 && favorite.name.size() <= kMaxM3uTextLength, "an own favourite out of bounds");
    Check(ParseOwnFavorites(OwnFavoritesText(own)) == own, "own favourites did not read back the same");
    Check(OwnFavoritesText(own).size() <= kOwnFavorites.maxUnits, "own favourites written beyond their option's limit");
}

void RunChannelAddress(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t codeBytes[4] = {};
    std::memcpy(codeBytes, data, std::min<std::size_t>(size, 4));
    const ChannelCode code = ReadLittleEndian32(codeBytes);
    CheckAddress(DecodeChannelAddress(code));
    if (size < 8)
        return;

    // The record holds exactly the bytes its length promises (cut or padded
    // with zeros), as the table builder guarantees, so that reading one byte
    // past it is caught. A length over the limit must be refused before any
    // ciphertext is read: the record then holds only what the input gave.
    const std::uint32_t length = ReadLittleEndian32(data + 4);
    const std::size_t given = size - 8;
    std::vector<std::uint8_t> record(4 + (length <= kMaxRecordLength ? length : given));
    std::memcpy(record.data(), data + 4, 4);
    std::memcpy(record.data() + 4, data + 8, std::min<std::size_t>(given, record.size() - 4));

    const std::array<const std::uint8_t*, 3> entries = {record.data(), record.data(), record.data()};
    AddressTable table{};
    for (AddressSubTable& subTable : table.subTables)
        subTable = {entries.data(), entries.size()};
    const QString address = DecodeChannelAddress(code, table);
    CheckAddress(address);
    Check(length <= kMaxRecordLength || address.isEmpty(), "a record over the length limit was read");
}

void RunXmlShape(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text = PrepareXmlText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const XmlShape counted = MeasureXmlShape(text.constData(), static_cast<std::size_t>(text.size()));
    TiXmlDocument document;
    document.Parse(text.constData(), nullptr, TIXML_ENCODING_UTF8);
    const XmlShape built = BuiltShape(document);
    if (built.depth > counted.depth || built.attributes > counted.attributes) {
        std::fprintf(stderr, "parser built depth %d with %d attributes, the pre-scan counted %d and %d\n", built.depth,
                     built.attributes, counted.depth, counted.attributes);
        Broken("the pre-scan counted less than the parser built");
    }
    if (!document.Error() && (built.depth != counted.depth || built.attributes != counted.attributes)) {
        std::fprintf(stderr, "parser built depth %d with %d attributes, the pre-scan counted %d and %d\n", built.depth,
                     built.attributes, counted.depth, counted.attributes);
        Broken("the pre-scan and a clean parse disagree");
    }
}

}  // namespace vantelo::fuzz
