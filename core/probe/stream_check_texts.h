// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include "core/lang/found_address_section.h"
#include "core/lang/stream_check_section.h"
#include "core/probe/stream_check_results.h"

namespace vantelo {

// When the check ran, in local time, as the pack writes a date.
QString CheckTimeText(const QDateTime& checkedAt, const NamedTexts& texts);

// What a person is told about a channel the check found not answering: "Did
// not answer: HTTP 404, checked 12 December 18:04". Empty for a channel that
// answered.
QString StreamCheckNote(const StreamCheckOutcome& outcome, const QDateTime& checkedAt, const NamedTexts& texts);

// What a person is told about a channel that plays an address found for it:
// found holds the found-address section of the pack, texts the stream check's.
QString FoundAddressNote(const FoundAddress& address, const NamedTexts& found, const NamedTexts& texts);

// A folder's tooltip: how many of its checked channels answered.
QString FolderCheckNote(int answered, int total, const QDateTime& checkedAt, const NamedTexts& texts);

}  // namespace vantelo
