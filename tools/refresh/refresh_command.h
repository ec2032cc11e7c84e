// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace vantelo {

// "vantelo-catalogue refresh": checks the channels' own addresses and looks
// the dead ones up in the public channel database, as the program does after
// its check, and prints what became of each channel.
QString RefreshHelp();
int RunRefreshCommand(const QStringList& options, const QString& languagesRoot, QTextStream& out, QTextStream& err);

}  // namespace vantelo
