// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/failure_reasons.h"

namespace vantelo {
namespace {

// "404 (Not Found)" for a status the pack words, the number alone otherwise.
QString HttpStatusWords(const QString& status, const NamedTexts& texts)
{
    // Each entry is named after its status: "Http404".
    const QString entry = QStringLiteral("Http") + status;
    for (const NamedText& words : EveryText<HttpStatusText>()) {
        if (entry == QLatin1String(words.name))
            return QStringLiteral("%1 (%2)").arg(status, texts.text(words));
    }
    return status;
}

}  // namespace

QString FailureText(const StreamFailure& failure, const NamedTexts& texts)
{
    QString text = texts.text(TextOf(failure.reason));
    const bool httpStatus = failure.reason == FailureReason::HttpError;
    text.replace(QStringLiteral("{detail}"), httpStatus ? HttpStatusWords(failure.detail, texts) : failure.detail);
    text.replace(QStringLiteral("{seconds}"), QString::number(failure.seconds));
    return text;
}

}  // namespace vantelo
