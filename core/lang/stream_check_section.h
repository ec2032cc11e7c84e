// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lang/pack_section.h"

namespace vantelo {

// What the check of the catalogue's streams says about a channel that did
// not answer, and about a folder. {reason}, {time}, {status}, {answered} and
// {total} are filled in.
enum class StreamCheckText {
    Locale,      // the pack's locale: Qt's own texts, and the month names of the time
    TimeFormat,  // a QDateTime format in that locale
    DidNotAnswer,
    NotInYourCountry,
    HttpStatus,
    NoUsableAnswer,
    NoAnswerInTime,
    NoConnection,
    NotAStream,
    FolderAnswered,
};

constexpr NamedText TextOf(StreamCheckText text)
{
    switch (text) {
    case StreamCheckText::Locale: return {"Locale", "en_GB"};
    case StreamCheckText::TimeFormat: return {"TimeFormat", "d MMMM HH:mm"};
    case StreamCheckText::DidNotAnswer: return {"DidNotAnswer", "Did not answer: {reason}, checked {time}"};
    case StreamCheckText::NotInYourCountry:
        return {"NotInYourCountry", "Not available in your country, checked {time}"};
    case StreamCheckText::HttpStatus: return {"HttpStatus", "HTTP {status}"};
    case StreamCheckText::NoUsableAnswer: return {"NoUsableAnswer", "no usable answer"};
    case StreamCheckText::NoAnswerInTime: return {"NoAnswerInTime", "no answer in time"};
    case StreamCheckText::NoConnection: return {"NoConnection", "no connection"};
    case StreamCheckText::NotAStream: return {"NotAStream", "the answer was no stream"};
    case StreamCheckText::FolderAnswered:
        return {"FolderAnswered", "{answered} of {total} channels answered, checked {time}"};
    }
    return {};
}

inline constexpr auto kStreamCheckTexts = EveryText<StreamCheckText>();
inline constexpr PackSection kStreamCheckSection{"StreamCheck", kStreamCheckTexts};

}  // namespace vantelo
