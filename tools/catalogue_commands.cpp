// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/catalogue_commands.h"

#include <algorithm>

#include "core/app/product_version.h"
#include "core/catalogue/channel_address.h"
#include "core/catalogue/channel_lists.h"
#include "core/catalogue/load_channels.h"
#include "core/lang/load_language.h"
#include "core/platform/invalid_argument_error.h"
#include "core/platform/one_line_text.h"
#include "tools/probe/probe_command.h"
#include "tools/readable_pack.h"
#include "tools/refresh/refresh_command.h"

namespace vantelo {
namespace {

const QString kUsage = QStringLiteral(
    "usage: vantelo-catalogue list [--language NAME]\n"
    "       vantelo-catalogue decode CODE\n"
    "       vantelo-catalogue m3u [--language NAME]\n"
    "       vantelo-catalogue probe [--concurrency N] [--timeout SECONDS] [--format table|tsv|json]\n"
    "                               [--language NAME] [CODE...]\n"
    "       vantelo-catalogue refresh [--source URL|FILE] [--blocklist URL|FILE]\n"
    "                                 [--format table|tsv|json] [CODE...]\n"
    "       vantelo-catalogue --version\n"
    "       vantelo-catalogue [COMMAND] --help\n"
    "\n"
    "A channel code is index * 65536 + table: 65549 is the second channel (index 1) of\n"
    "table 13. \"vantelo-catalogue COMMAND --help\" says more about each command.\n");

const QString kLanguageOption = QStringLiteral(
    "  --language NAME  the language pack of the channel names (default English); a\n"
    "                   pack that cannot be read falls back to English, with a warning\n"
    "  --help           this text\n");

const QString kListHelp = QStringLiteral(
                              "usage: vantelo-catalogue list [--language NAME]\n"
                              "\n"
                              "Prints one line per channel of the catalogue: its code, catalogue table,\n"
                              "index in the table and name, separated by tabs.\n"
                              "\n") +
                          kLanguageOption;

const QString kDecodeHelp = QStringLiteral(
    "usage: vantelo-catalogue decode CODE\n"
    "\n"
    "Prints the stream address of the channel with that code. A channel code is\n"
    "index * 65536 + table: 65549 is the second channel (index 1) of table 13.\n"
    "\n"
    "  --help  this text\n");

const QString kM3uHelp = QStringLiteral(
                             "usage: vantelo-catalogue m3u [--language NAME]\n"
                             "\n"
                             "Prints the whole catalogue as an M3U8 playlist: every channel with its name,\n"
                             "its id in the public channel database (tvg-id), its genre or country as the\n"
                             "group, and its stream address.\n"
                             "\n") +
                         kLanguageOption;

// Language-pack warnings go to standard error, so that they never mix with
// the listing on standard output.
class StreamPrompter final : public Prompter {
public:
    explicit StreamPrompter(QTextStream& err) : m_err(err) {}
    void ShowMessage(const QString& caption, const QString& text, PromptIcon) override
    {
        m_err << caption << ": " << text << '\n';
    }
    // The catalogue commands never ask.
    bool Ask(const QString&, const QString&) override { return false; }

private:
    QTextStream& m_err;
};

int BadArgument(QTextStream& err, const QString& message)
{
    err << "vantelo-catalogue: " << message << '\n';
    return kExitBadArgument;
}

// Reads "--language NAME" if it is all that follows the command.
bool ParseLanguageOption(const QStringList& options, QString& language)
{
    language = kFallbackLanguage;
    if (options.isEmpty())
        return true;
    if (options.size() == 2 && options.at(0) == QStringLiteral("--language")) {
        language = options.at(1);
        return true;
    }
    return false;
}

int List(const QString& asked, const QString& languagesRoot, QTextStream& out, QTextStream& err)
{
    const QString language = ReadablePack(asked, {QStringLiteral("Channels.xml")}, languagesRoot, err);
    ChannelLists names;
    ChannelLists descriptions;
    if (!LoadChannels(language, names, descriptions, languagesRoot)) {
        err << "vantelo-catalogue: cannot read the channel names of any language pack\n";
        return kExitUnreadablePack;
    }
    for (const CatalogueTable& table : kCatalogueTables) {
        for (int index = 0; index < table.channelCount; ++index) {
            const ChannelCode code = MakeChannelCode(table.number, index);
            out << code << '\t' << table.number << '\t' << index << '\t' << OneLineText(ChannelText(names, code))
                << '\n';
        }
    }
    return kExitOk;
}

int Decode(const QString& codeText, QTextStream& out, QTextStream& err)
{
    const auto code = ParseChannelCodeArgument(codeText);
    if (!code)
        return BadArgument(err, codeText + QStringLiteral(" is not a channel code"));
    out << DecodeChannelAddress(*code) << '\n';
    return kExitOk;
}

// Attribute values of #EXTINF lines cannot hold a double quote.
QString AttributeValue(const QString& text)
{
    QString value = text;
    value.replace(QLatin1Char('"'), QLatin1Char('\''));
    return value;
}

// The #EXTINF line of a channel. tvg-id is the channel's id in the public
// channel database, which other players' programme guides match on.
QString ExtinfLine(ChannelCode code, const QString& name, const QString& group)
{
    const QString sourceId = ChannelSourceId(code);
    const QString tvgId = sourceId.isEmpty() ? QString() : QStringLiteral("tvg-id=\"%1\" ").arg(sourceId);
    return QStringLiteral("#EXTINF:-1 %1tvg-name=\"%2\" group-title=\"%3\",%4")
        .arg(tvgId, AttributeValue(name), group, name);
}

QString GroupTitle(const LanguageTexts& texts, int table)
{
    if (IsCountryTable(table))
        return texts.text(Section::Countries, table - kGenreTableCount - 1);
    return texts.text(Section::Groups, table);
}

int M3u(const QString& asked, const QString& languagesRoot, QTextStream& out, QTextStream& err)
{
    QString language =
        ReadablePack(asked, {QStringLiteral("Main.xml"), QStringLiteral("Channels.xml")}, languagesRoot, err);
    StreamPrompter prompter(err);
    LanguageTexts texts;
    ChannelLists names;
    ChannelLists descriptions;
    if (!LoadLanguage(language, texts, prompter, languagesRoot) ||
        !LoadChannels(language, names, descriptions, languagesRoot)) {
        err << "vantelo-catalogue: cannot read any language pack\n";
        return kExitUnreadablePack;
    }
    out << "#EXTM3U\n";
    for (const CatalogueTable& table : kCatalogueTables) {
        const QString group = AttributeValue(OneLineText(GroupTitle(texts, table.number)));
        for (int index = 0; index < table.channelCount; ++index) {
            const ChannelCode code = MakeChannelCode(table.number, index);
            out << ExtinfLine(code, OneLineText(ChannelText(names, code)), group) << '\n'
                << DecodeChannelAddress(code) << '\n';
        }
    }
    return kExitOk;
}

bool IsHelp(const QString& argument)
{
    return argument == QStringLiteral("--help") || argument == QStringLiteral("-h");
}

// The help of a command, empty for no command of the tool.
QString HelpOf(const QString& command)
{
    if (command == QStringLiteral("list"))
        return kListHelp;
    if (command == QStringLiteral("decode"))
        return kDecodeHelp;
    if (command == QStringLiteral("m3u"))
        return kM3uHelp;
    if (command == QStringLiteral("probe"))
        return ProbeHelp();
    if (command == QStringLiteral("refresh"))
        return RefreshHelp();
    return {};
}

}  // namespace

std::optional<ChannelCode> ParseChannelCodeArgument(const QString& text)
{
    bool isNumber = false;
    const uint code = text.toUInt(&isNumber, 10);
    if (!isNumber || !IsValidChannelCode(code))
        return std::nullopt;
    return code;
}

int RunCatalogueTool(const QStringList& arguments, const QString& languagesRoot, QTextStream& out,
                     QTextStream& err)
{
    if (arguments.isEmpty())
        return BadArgument(err, QStringLiteral("a command is needed; see vantelo-catalogue --help"));
    const QString command = arguments.first();
    const QStringList options = arguments.mid(1);
    if (IsHelp(command)) {
        out << kUsage;
        return kExitOk;
    }
    if (command == QStringLiteral("--version") && options.isEmpty()) {
        out << "vantelo-catalogue " VANTELO_VERSION "\n";
        return kExitOk;
    }
    // "--help" anywhere after a command explains that command, whatever else is there.
    if (!HelpOf(command).isEmpty() && std::any_of(options.begin(), options.end(), IsHelp)) {
        out << HelpOf(command);
        return kExitOk;
    }
    try {
        QString language;
        if (command == QStringLiteral("list") && ParseLanguageOption(options, language))
            return List(language, languagesRoot, out, err);
        if (command == QStringLiteral("m3u") && ParseLanguageOption(options, language))
            return M3u(language, languagesRoot, out, err);
        if (command == QStringLiteral("decode") && options.size() == 1)
            return Decode(options.first(), out, err);
        if (command == QStringLiteral("probe"))
            return RunProbeCommand(options, languagesRoot, out, err);
        if (command == QStringLiteral("refresh"))
            return RunRefreshCommand(options, languagesRoot, out, err);
    } catch (const InvalidArgumentError&) {
        err << "vantelo-catalogue: the language pack lacks some texts or channel names\n";
        return kExitUnreadablePack;
    }
    const QString helpCommand = HelpOf(command).isEmpty() ? QString() : command + QLatin1Char(' ');
    return BadArgument(err, QStringLiteral("bad arguments: %1; see vantelo-catalogue %2--help")
                                .arg(arguments.join(QLatin1Char(' ')), helpCommand));
}

}  // namespace vantelo
