// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/refresh/refresh_command.h"

#include <map>
#include <optional>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/catalogue/channel_address.h"
#include "core/catalogue/channel_lists.h"
#include "core/catalogue/load_channels.h"
#include "core/lang/language_pack.h"
#include "core/probe/catalogue_targets.h"
#include "core/refresh/catalogue_refresh.h"
#include "core/refresh/public_stream_list.h"
#include "tools/catalogue_commands.h"
#include "tools/probe/probe_report.h"
#include "tools/readable_pack.h"

namespace vantelo {
namespace {

struct RefreshArguments {
    CatalogueSources sources = WithEnvironment(BuiltCatalogueSources());
    ProbeFormat format = ProbeFormat::Table;
    std::vector<ChannelCode> codes;
};

// What is printed of one channel.
struct RefreshRow {
    ChannelCode code = 0;
    QString name;
    ProbeResult own;
    QString result;  // "own-address" or a refresh verdict's name
    std::optional<FoundAddress> found;
};

std::optional<QString> ParseArguments(const QStringList& options, RefreshArguments& arguments)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString& option = options.at(i);
        if (option.startsWith(QLatin1Char('-'))) {
            if (option != QStringLiteral("--source") && option != QStringLiteral("--blocklist") &&
                option != QStringLiteral("--format"))
                return QStringLiteral("refresh has no option %1").arg(option);
            if (i + 1 == options.size())
                return QStringLiteral("%1 needs a value").arg(option);
            const QString value = options.at(++i);
            if (option == QStringLiteral("--format")) {
                const auto format = ParseProbeFormat(value);
                if (!format)
                    return QStringLiteral("--format takes table, tsv or json, not %1").arg(value);
                arguments.format = *format;
            } else if (value.isEmpty()) {
                return QStringLiteral("%1 needs an address or a file").arg(option);
            } else if (option == QStringLiteral("--source")) {
                arguments.sources.streams = value.toStdString();
            } else {
                arguments.sources.blocklist = value.toStdString();
            }
            continue;
        }
        const auto code = ParseChannelCodeArgument(option);
        if (!code)
            return option + QStringLiteral(" is not a channel code");
        arguments.codes.push_back(*code);
    }
    return std::nullopt;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

void WriteRows(const std::vector<RefreshRow>& rows, ProbeFormat format, QTextStream& out)
{
    if (format == ProbeFormat::Json) {
        QJsonArray array;
        for (const RefreshRow& row : rows) {
            QJsonObject object{{QStringLiteral("code"), qint64(row.code)},
                               {QStringLiteral("name"), row.name},
                               {QStringLiteral("own"), Text(VerdictName(row.own.verdict))},
                               {QStringLiteral("detail"), QString::fromStdString(row.own.detail)},
                               {QStringLiteral("result"), row.result}};
            if (row.found) {
                object.insert(QStringLiteral("address"), row.found->address);
                object.insert(QStringLiteral("referrer"), row.found->referrer);
                object.insert(QStringLiteral("user_agent"), row.found->userAgent);
            }
            array.append(object);
        }
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        return;
    }
    for (const RefreshRow& row : rows) {
        const QString address = row.found ? row.found->address : QString();
        if (format == ProbeFormat::Tsv) {
            out << row.code << '\t' << row.name << '\t' << Text(VerdictName(row.own.verdict)) << '\t' << row.result
                << '\t' << address << '\n';
        } else {
            QString line = QStringLiteral("%1  %2  %3  %4  %5")
                               .arg(row.code, -8)
                               .arg(row.name.left(28), -28)
                               .arg(Text(VerdictName(row.own.verdict)), -17)
                               .arg(row.result, -16)
                               .arg(address);
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out << line << '\n';
        }
    }
}

}  // namespace

QString RefreshHelp()
{
    return QStringLiteral(
               "usage: vantelo-catalogue refresh [--source URL|FILE] [--blocklist URL|FILE]\n"
               "                                 [--format table|tsv|json] [CODE...]\n"
               "\n"
               "Checks each channel's own address, as probe does, and looks every channel that\n"
               "did not answer up in the public channel database the catalogue came from: the\n"
               "first of its other streams there (at most %1) that answers is its address found.\n"
               "A channel on the database's blocklist is never given another. Prints one line per\n"
               "channel: of every channel, or of the codes given.\n"
               "\n"
               "  --source URL|FILE     the database's list of streams (default %2, or\n"
               "                        VANTELO_CATALOGUE_SOURCE)\n"
               "  --blocklist URL|FILE  its blocklist (default %3, or\n"
               "                        VANTELO_CATALOGUE_BLOCKLIST)\n"
               "  --format FORMAT       table (default) for people; tsv or json for scripts\n"
               "  --help                this text\n"
               "\n"
               "Results: own-address (the channel's own address answered), found, none-answered,\n"
               "no-alternative, blocklisted, list-unavailable (the lists could not be read; the\n"
               "reason goes to standard error).\n"
               "\n"
               "Exit status: 0 when the refresh ran, whatever it found, also when a list could\n"
               "not be read; 1 when no language pack can be read; 2 after a bad code or option,\n"
               "before any request is made.\n")
        .arg(kMaxAlternativesPerChannel)
        .arg(QString::fromStdString(BuiltCatalogueSources().streams),
             QString::fromStdString(BuiltCatalogueSources().blocklist));
}

int RunRefreshCommand(const QStringList& options, const QString& languagesRoot, QTextStream& out, QTextStream& err)
{
    RefreshArguments arguments;
    if (const auto mistake = ParseArguments(options, arguments)) {
        err << "vantelo-catalogue: " << *mistake << '\n';
        return kExitBadArgument;
    }
    if (arguments.codes.empty())
        arguments.codes = AllCatalogueChannels();

    const QString language = ReadablePack(kFallbackLanguage, {QStringLiteral("Channels.xml")}, languagesRoot, err);
    ChannelLists names;
    ChannelLists descriptions;
    if (!LoadChannels(language, names, descriptions, languagesRoot)) {
        err << "vantelo-catalogue: cannot read the channel names of any language pack\n";
        return kExitUnreadablePack;
    }

    std::vector<ProbeTarget> targets;
    for (const ChannelCode code : arguments.codes)
        targets.push_back({code, DecodeChannelAddress(code).toStdString()});
    StreamCheckResults check;
    std::map<ChannelCode, ProbeResult> own;
    for (ProbeResult& result : Probe().Run(targets)) {
        check.outcomes[result.code] = {result.verdict, QString::fromStdString(result.detail)};
        own[result.code] = std::move(result);
    }
    const RefreshResult refresh = RefreshDeadChannels(DeadChannelsById(check, CatalogueAddressTable()), {},
                                                      arguments.sources, {}, QDateTime::currentDateTimeUtc());
    if (!refresh.listError.empty())
        err << "vantelo-catalogue: the public channel database could not be read: "
            << QString::fromStdString(refresh.listError) << '\n';

    std::vector<RefreshRow> rows;
    for (const ChannelCode code : arguments.codes) {
        RefreshRow row{code, ChannelText(names, code), own[code], QStringLiteral("own-address"), std::nullopt};
        if (const auto verdict = refresh.verdicts.find(code); verdict != refresh.verdicts.end())
            row.result = Text(RefreshVerdictName(verdict->second));
        if (const auto found = refresh.found.find(code); found != refresh.found.end())
            row.found = found->second;
        rows.push_back(std::move(row));
    }
    WriteRows(rows, arguments.format, out);
    return kExitOk;
}

}  // namespace vantelo
