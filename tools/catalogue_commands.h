// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "core/catalogue/channel_code.h"

namespace vantelo {

// The commands of vantelo-catalogue. Each writes its result to out and its
// errors to err, and returns the process exit status: 0 done, 1 the language
// pack could not be read, 2 a bad argument.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUnreadablePack = 1;
inline constexpr int kExitBadArgument = 2;

// A channel code as the commands take it: a decimal number naming a channel
// of the catalogue; nothing for any other text.
std::optional<ChannelCode> ParseChannelCodeArgument(const QString& text);

int RunCatalogueTool(const QStringList& arguments, const QString& languagesRoot, QTextStream& out,
                     QTextStream& err);

}  // namespace vantelo
