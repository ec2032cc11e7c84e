// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/probe/stream_check_texts.h"

#include <QLocale>
#include <QRegularExpression>

namespace vantelo {
namespace {

// The probe's detail is for the catalogue tool's readers; a person is told
// the reason in the pack's words, keeping only the HTTP status, which reads
// the same in every language.
QString ReasonOf(const StreamCheckOutcome& outcome, const NamedTexts& texts)
{
    switch (outcome.verdict) {
    case Verdict::HttpError: {
        static const QRegularExpression status(QStringLiteral("^HTTP (\\d{3})\\b"));
        const QRegularExpressionMatch match = status.match(outcome.detail);
        if (match.hasMatch())
            return TextIn(texts, StreamCheckText::HttpStatus).replace(QStringLiteral("{status}"), match.captured(1));
        return TextIn(texts, StreamCheckText::NoUsableAnswer);
    }
    case Verdict::Timeout: return TextIn(texts, StreamCheckText::NoAnswerInTime);
    case Verdict::ConnectionFailed: return TextIn(texts, StreamCheckText::NoConnection);
    case Verdict::NotMedia: return TextIn(texts, StreamCheckText::NotAStream);
    case Verdict::Ok:
    case Verdict::GeoBlocked: break;
    }
    return {};
}

}  // namespace

QString CheckTimeText(const QDateTime& checkedAt, const NamedTexts& texts)
{
    const QLocale locale(TextIn(texts, StreamCheckText::Locale));
    return locale.toString(checkedAt.toLocalTime(), TextIn(texts, StreamCheckText::TimeFormat));
}

QString StreamCheckNote(const StreamCheckOutcome& outcome, const QDateTime& checkedAt, const NamedTexts& texts)
{
    if (outcome.verdict == Verdict::Ok)
        return {};
    const QString time = CheckTimeText(checkedAt, texts);
    if (outcome.verdict == Verdict::GeoBlocked)
        return TextIn(texts, StreamCheckText::NotInYourCountry).replace(QStringLiteral("{time}"), time);
    return TextIn(texts, StreamCheckText::DidNotAnswer)
        .replace(QStringLiteral("{reason}"), ReasonOf(outcome, texts))
        .replace(QStringLiteral("{time}"), time);
}

QString FoundAddressNote(const FoundAddress& address, const NamedTexts& found, const NamedTexts& texts)
{
    return TextIn(found, FoundAddressText::PlaysFoundAddress)
        .replace(QStringLiteral("{time}"), CheckTimeText(address.foundAt, texts));
}

QString FolderCheckNote(int answered, int total, const QDateTime& checkedAt, const NamedTexts& texts)
{
    return TextIn(texts, StreamCheckText::FolderAnswered)
        .replace(QStringLiteral("{answered}"), QString::number(answered))
        .replace(QStringLiteral("{total}"), QString::number(total))
        .replace(QStringLiteral("{time}"), CheckTimeText(checkedAt, texts));
}

}  // namespace vantelo
