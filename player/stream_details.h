// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

namespace vantelo {

// What the engine says about the stream playing, for the stream information
// panel. A value the engine does not know (yet) is left at its "unknown":
// an empty size or text, or a negative number.
struct StreamDetails {
    QSize pictureSize{};
    double framesPerSecond = -1;
    QString videoCodec{};  // the engine's short names: "h264", "aac"
    QString audioCodec{};
    qint64 bitsPerSecond = -1;  // measured, picture and sound together
    int variant = 0;            // the HLS variant playing, from 1, of how many; 0 when none was chosen
    int variants = 0;
    double secondsBuffered = -1;
    qint64 framesDropped = -1;
};

// One sound track of the stream playing, as the stream names it.
struct AudioTrack {
    int id = 0;  // the engine's number for it, from 1
    QString language{};  // as tagged ("eng"), or empty
    QString title{};     // as tagged, or empty
    QString codec{};     // the engine's short name: "aac"
    bool selected = false;

    bool operator==(const AudioTrack&) const = default;
};

}  // namespace vantelo
