// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace vantelo {

// An address a catalogue channel plays while its own does not answer: one
// of the channel's streams in the public channel database the catalogue
// came from, found answering by the check.
struct FoundAddress {
    QString address;
    QString referrer;   // empty: none sent
    QString userAgent;  // empty: the program's own
    QDateTime foundAt;  // UTC
    QString source;     // the list it came from: an address or a file

    bool operator==(const FoundAddress& other) const = default;
};

}  // namespace vantelo
