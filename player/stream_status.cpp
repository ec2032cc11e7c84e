// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/stream_status.h"

#include <QRegularExpression>

#include "core/lang/player_section.h"

namespace vantelo {

QString StatusText(const StreamStatus& status, const NamedTexts& texts)
{
    switch (status.state) {
    case StreamState::Idle:
        return {};
    case StreamState::Connecting:
        return TextIn(texts, PlayerText::Connecting);
    case StreamState::Buffering:
        return TextIn(texts, PlayerText::Buffering)
            .replace(QStringLiteral("{percent}"), QString::number(status.bufferingPercent));
    case StreamState::Playing:
        return TextIn(texts, status.noSoundDevice ? PlayerText::PlayingPictureOnly : PlayerText::Playing);
    case StreamState::Paused:
        return TextIn(texts, PlayerText::Paused);
    case StreamState::Stopped:
        return TextIn(texts, PlayerText::Stopped);
    case StreamState::Ended:
        return TextIn(texts, PlayerText::Interrupted);
    case StreamState::Failed:
        return TextIn(texts, PlayerText::Failed)
            .replace(QStringLiteral("{reason}"), FailureText(status.failure, texts));
    }
    return {};
}

void StreamFailureClassifier::Reset()
{
    *this = StreamFailureClassifier();
}

void StreamFailureClassifier::NoteLogLine(const QString& text)
{
    // ffmpeg's TLS layer logs e.g. "tls: Peer certificate failed verification"
    // or "tls: The certificate's owner does not match hostname example.org".
    // The first is kept: it names the request that failed first.
    static const QRegularExpression certificateProblem(QStringLiteral("\\btls: ([^\\r\\n]*certificate[^\\r\\n]*)"),
                                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch certificate = certificateProblem.match(text);
    if (certificate.hasMatch() && m_certificateProblem.isEmpty()) {
        m_certificateProblem = certificate.captured(1);
        m_certificateProblem[0] = m_certificateProblem[0].toLower();
    }
    // ffmpeg's HTTP client logs e.g. "HTTP error 404 Not Found". The server's
    // phrase is left out: the status line words the status in the pack's language.
    static const QRegularExpression httpError(QStringLiteral("HTTP error (\\d{3})"));
    const QRegularExpressionMatch match = httpError.match(text);
    if (match.hasMatch())
        m_httpStatus = match.captured(1);
    if (text.contains(QStringLiteral("Connection refused"), Qt::CaseInsensitive))
        m_connectionRefused = true;
    if (text.contains(QStringLiteral("Failed to resolve"), Qt::CaseInsensitive) ||
        text.contains(QStringLiteral("Name or service not known"), Qt::CaseInsensitive))
        m_hostNotFound = true;
    if (text.contains(QStringLiteral("Could not open/initialize audio device"), Qt::CaseInsensitive))
        m_noSoundDevice = true;
    if (text.contains(QStringLiteral("timed out"), Qt::CaseInsensitive) ||
        text.contains(QStringLiteral("timeout"), Qt::CaseInsensitive))
        m_timedOut = true;
}

StreamFailure StreamFailureClassifier::ReasonForError(const QString& engineError, bool openingTimedOut) const
{
    if (!m_certificateProblem.isEmpty())
        return {.reason = FailureReason::CertificateInvalid, .detail = m_certificateProblem};
    if (!m_httpStatus.isEmpty())
        return {.reason = FailureReason::HttpError, .detail = m_httpStatus};
    if (m_connectionRefused)
        return {.reason = FailureReason::ConnectionRefused};
    if (m_hostNotFound)
        return {.reason = FailureReason::HostNotFound};
    if (m_timedOut || openingTimedOut)
        return {.reason = FailureReason::ServerSilent};
    if (engineError.isEmpty())
        return {.reason = FailureReason::NothingToPlay};
    if (engineError.contains(QStringLiteral("unrecognized file format"), Qt::CaseInsensitive))
        return {.reason = FailureReason::UnsupportedFormat};
    return {.reason = FailureReason::EngineError, .detail = engineError};
}

StreamFailure StreamFailureClassifier::ReasonForTimeout(int seconds) const
{
    if (!m_certificateProblem.isEmpty())
        return {.reason = FailureReason::CertificateInvalid, .detail = m_certificateProblem};
    if (!m_httpStatus.isEmpty())
        return {.reason = FailureReason::HttpError, .detail = m_httpStatus};
    return {.reason = FailureReason::NoPictureInTime, .seconds = seconds};
}

}  // namespace vantelo
