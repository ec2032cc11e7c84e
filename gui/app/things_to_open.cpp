// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/things_to_open.h"

#include <QDir>
#include <QRegularExpression>

namespace vantelo {
namespace {

// "http://…", "https://…", "file:///…", and "file:/…" as some desktops pass a
// file. Any other "scheme://" is handed on too, for the opener to refuse by
// name rather than to look for a file called "ftp:".
bool HasScheme(const QString& argument)
{
    static const QRegularExpression scheme(QStringLiteral("^([a-z][a-z0-9+.-]*://|file:)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return scheme.match(argument).hasMatch();
}

}  // namespace

bool IsThingToOpen(const QString& thing)
{
    if (thing.isEmpty() || thing.size() > kMaxThingLength || thing.contains(QChar(u'\0')))
        return false;
    return HasScheme(thing) || QDir::isAbsolutePath(thing);
}

QStringList ThingsToOpen(const QStringList& arguments, const QString& currentFolder)
{
    QStringList things;
    for (const QString& argument : arguments) {
        if (things.size() == kMaxThingsToOpen)
            break;
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')) || argument.size() > kMaxThingLength)
            continue;
        // The running program that may get this has a current folder of its own.
        const QString thing = HasScheme(argument) ? argument : QDir(currentFolder).absoluteFilePath(argument);
        if (IsThingToOpen(thing))
            things.append(thing);
    }
    return things;
}

}  // namespace vantelo
