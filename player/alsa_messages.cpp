// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/alsa_messages.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>

#include <QLoggingCategory>

namespace vantelo {
namespace {

Q_LOGGING_CATEGORY(SoundLog, "vantelo.sound", QtWarningMsg)

void ToTheDebugLog(const char* file, int line, const char* function, int, const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    qCDebug(SoundLog, "ALSA %s:%d (%s): %s", file, line, function, text);
}

}  // namespace

void RouteAlsaMessagesToTheDebugLog()
{
    snd_lib_error_set_handler(&ToTheDebugLog);
}

}  // namespace vantelo
