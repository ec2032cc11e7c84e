// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/lang/own_channels_section.h"
#include "core/playlists/own_channels.h"

namespace vantelo {

// Why a playlist cannot be read, in the pack's words, for a tooltip or a message.
inline QString ProblemText(const NamedTexts& texts, PlaylistProblem problem)
{
    switch (problem) {
    case PlaylistProblem::None: return {};
    case PlaylistProblem::Missing: return TextIn(texts, OwnChannelsText::Missing);
    case PlaylistProblem::NotAFile: return TextIn(texts, OwnChannelsText::NotAFile);
    case PlaylistProblem::Unreadable: return TextIn(texts, OwnChannelsText::Unreadable);
    case PlaylistProblem::NoAnswer: return TextIn(texts, OwnChannelsText::NoAnswer);
    case PlaylistProblem::TooLarge: return TextIn(texts, OwnChannelsText::TooLarge);
    case PlaylistProblem::NoChannels: return TextIn(texts, OwnChannelsText::NoChannels);
    case PlaylistProblem::NotAnAddress: return TextIn(texts, OwnChannelsText::NotAnAddress);
    case PlaylistProblem::TooMany: return TextIn(texts, OwnChannelsText::TooMany);
    }
    return {};
}

}  // namespace vantelo
