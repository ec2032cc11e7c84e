// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/probe/probe_command.h"

#include <cmath>
#include <optional>
#include <vector>

#include <unistd.h>

#include <QFile>

#include "core/catalogue/channel_address.h"
#include "core/catalogue/channel_lists.h"
#include "core/catalogue/load_channels.h"
#include "core/lang/language_pack.h"
#include "tools/catalogue_commands.h"
#include "core/probe/catalogue_targets.h"
#include "core/probe/probe.h"
#include "tools/probe/probe_report.h"
#include "tools/readable_pack.h"

namespace vantelo {
namespace {

// Longest deadline a channel may be given: an hour is already beyond any use.
constexpr double kMaxTimeoutSeconds = 3600;

struct ProbeArguments {
    ProbeOptions options;
    ProbeFormat format = ProbeFormat::Table;
    QString language = kFallbackLanguage;
    std::vector<ChannelCode> codes;
};

int BadArgument(QTextStream& err, const QString& message)
{
    err << "vantelo-catalogue: " << message << '\n';
    return kExitBadArgument;
}

// Reads the options and codes; on a mistake returns its one-line message.
std::optional<QString> ParseArguments(const QStringList& options, ProbeArguments& arguments)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString& option = options.at(i);
        if (option.startsWith(QLatin1Char('-'))) {
            if (option != QStringLiteral("--concurrency") && option != QStringLiteral("--timeout") &&
                option != QStringLiteral("--format") && option != QStringLiteral("--language"))
                return QStringLiteral("probe has no option %1").arg(option);
            if (i + 1 == options.size())
                return QStringLiteral("%1 needs a value").arg(option);
            const QString value = options.at(++i);
            if (option == QStringLiteral("--concurrency")) {
                bool isNumber = false;
                const int concurrency = value.toInt(&isNumber, 10);
                if (!isNumber || concurrency < 1 || concurrency > kMaxProbeConcurrency)
                    return QStringLiteral("--concurrency takes a whole number from 1 to %1, not %2")
                        .arg(kMaxProbeConcurrency)
                        .arg(value);
                arguments.options.concurrency = concurrency;
            } else if (option == QStringLiteral("--timeout")) {
                bool isNumber = false;
                const double seconds = value.toDouble(&isNumber);
                if (!isNumber || !std::isfinite(seconds) || seconds <= 0 || seconds > kMaxTimeoutSeconds)
                    return QStringLiteral("--timeout takes seconds, more than 0 and at most %1, not %2")
                        .arg(kMaxTimeoutSeconds)
                        .arg(value);
                arguments.options.timeout =
                    std::chrono::milliseconds(std::max<long long>(1, std::llround(seconds * 1000)));
            } else if (option == QStringLiteral("--format")) {
                const auto format = ParseProbeFormat(value);
                if (!format)
                    return QStringLiteral("--format takes table, tsv or json, not %1").arg(value);
                arguments.format = *format;
            } else {
                arguments.language = value;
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

// Progress is for someone watching: only when standard error is a terminal,
// never in a file, a pipe, or a test's string.
bool IsTerminal(const QTextStream& stream)
{
    const auto* file = qobject_cast<const QFile*>(stream.device());
    return file && file->handle() >= 0 && isatty(file->handle()) == 1;
}

// What each verdict means, in the order the summary counts them.
constexpr const char* VerdictMeaning(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok: return "media arrived";
    case Verdict::HttpError: return "an answer other than 2xx, or redirects that go nowhere";
    case Verdict::Timeout: return "the channel's deadline passed";
    case Verdict::ConnectionFailed: return "no answer: name lookup, connection, TLS, or a closed connection";
    case Verdict::NotMedia: return "an answer came, but no stream";
    case Verdict::GeoBlocked: return "the server refuses because of where the request comes from";
    }
    return "";
}

}  // namespace

QString ProbeHelp()
{
    QString help = QStringLiteral(
                       "usage: vantelo-catalogue probe [--concurrency N] [--timeout SECONDS]\n"
                       "                               [--format table|tsv|json] [--language NAME] [CODE...]\n"
                       "\n"
                       "Asks each channel's address whether a stream comes out of it, many channels at\n"
                       "once, and prints one verdict per channel: of every channel, or of the codes given.\n"
                       "\n"
                       "  --concurrency N    channels checked at once, 1 to %1 (default %2)\n"
                       "  --timeout SECONDS  deadline of one channel, for all its requests (default %3)\n"
                       "  --format FORMAT    table (default) for people; tsv or json for scripts, with\n"
                       "                     the summary on standard error\n"
                       "  --language NAME    the language pack of the channel names (default English)\n"
                       "  --help             this text\n"
                       "\n"
                       "Verdicts:\n")
                       .arg(kMaxProbeConcurrency)
                       .arg(kDefaultProbeConcurrency)
                       .arg(std::chrono::duration<double>(kDefaultProbeTimeout).count());
    for (const Verdict verdict : kVerdicts) {
        const std::string_view name = VerdictName(verdict);
        help += QStringLiteral("  %1 %2\n")
                    .arg(QString::fromLatin1(name.data(), qsizetype(name.size())), -18)
                    .arg(QString::fromLatin1(VerdictMeaning(verdict)));
    }
    help += QStringLiteral(
        "\n"
        "Exit status: 0 when the probe ran, whatever it found; 1 when no language pack can\n"
        "be read; 2 after a bad code or option, before any request is made.\n");
    return help;
}

int RunProbeCommand(const QStringList& options, const QString& languagesRoot, QTextStream& out,
                    QTextStream& err)
{
    ProbeArguments arguments;
    if (const auto mistake = ParseArguments(options, arguments))
        return BadArgument(err, *mistake);
    if (arguments.codes.empty())
        arguments.codes = AllCatalogueChannels();

    const QString language = ReadablePack(arguments.language, {QStringLiteral("Channels.xml")}, languagesRoot, err);
    ChannelLists names;
    ChannelLists descriptions;
    if (!LoadChannels(language, names, descriptions, languagesRoot)) {
        err << "vantelo-catalogue: cannot read the channel names of any language pack\n";
        return kExitUnreadablePack;
    }

    std::vector<ProbeTarget> targets;
    targets.reserve(arguments.codes.size());
    for (const ChannelCode code : arguments.codes)
        targets.push_back({code, DecodeChannelAddress(code).toStdString()});

    Probe::Progress progress;
    if (IsTerminal(err)) {
        progress = [&err](std::size_t done, std::size_t total) {
            err << "\rchecked " << done << " of " << total << " channels";
            err.flush();
        };
    }
    const std::vector<ProbeResult> results = Probe(arguments.options).Run(targets, progress);
    if (progress)
        err << '\r' << QString(40, QLatin1Char(' ')) << '\r' << Qt::flush;

    std::vector<ProbeReportRow> rows;
    rows.reserve(results.size());
    for (const ProbeResult& result : results)
        rows.push_back({result, ChannelText(names, result.code)});
    WriteProbeResults(rows, arguments.format, out);
    // The summary follows a table; it would spoil TSV or JSON for the program
    // reading them, so for those it goes to standard error.
    if (arguments.format == ProbeFormat::Table) {
        out << '\n';
        WriteProbeSummary(rows, out);
    } else {
        WriteProbeSummary(rows, err);
    }
    return kExitOk;
}

}  // namespace vantelo
