// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lang/pack_section.h"

namespace vantelo {

// The words around the user's own playlists: their folder in the channel
// tree, its tooltips, the question before one is removed, and why one could
// not be opened.
enum class OwnChannelsText {
    MyChannels,
    Remove,
    RemoveTitle,
    RemoveQuestion,
    Channels,
    LeftOut,
    Refused,
    Cut,
    ReadOn,
    NotReadNow,
    OpenTitle,
    CannotOpen,
    Missing,
    NotAFile,
    Unreadable,
    NoAnswer,
    TooLarge,
    NoChannels,
    NotAnAddress,
    TooMany,
};

constexpr NamedText TextOf(OwnChannelsText text)
{
    switch (text) {
    case OwnChannelsText::MyChannels: return {"MyChannels", "My channels"};
    case OwnChannelsText::Remove: return {"Remove", "Remove"};
    case OwnChannelsText::RemoveTitle: return {"RemoveTitle", "Remove playlist"};
    case OwnChannelsText::RemoveQuestion:
        return {"RemoveQuestion", "Remove the playlist \"{title}\" and its channels from My channels? The file itself is kept."};
    case OwnChannelsText::Channels: return {"Channels", "{count} channels from {source}"};
    case OwnChannelsText::LeftOut: return {"LeftOut", "{count} entries beyond the first 100,000 were left out."};
    case OwnChannelsText::Refused: return {"Refused", "{count} addresses that cannot be played were left out."};
    case OwnChannelsText::Cut: return {"Cut", "The playlist is larger than 32 MiB; the rest was not read."};
    case OwnChannelsText::ReadOn: return {"ReadOn", "These channels were read on {time}."};
    case OwnChannelsText::NotReadNow: return {"NotReadNow", "Not read this time: {reason}"};
    case OwnChannelsText::OpenTitle: return {"OpenTitle", "Open playlist"};
    case OwnChannelsText::CannotOpen: return {"CannotOpen", "{source} cannot be opened: {reason}"};
    case OwnChannelsText::Missing: return {"Missing", "the file does not exist."};
    case OwnChannelsText::NotAFile: return {"NotAFile", "it is not a file."};
    case OwnChannelsText::Unreadable: return {"Unreadable", "the file cannot be read."};
    case OwnChannelsText::NoAnswer: return {"NoAnswer", "the server did not answer."};
    case OwnChannelsText::TooLarge: return {"TooLarge", "it is too large."};
    case OwnChannelsText::NoChannels: return {"NoChannels", "it holds no channel that can be played."};
    case OwnChannelsText::NotAnAddress:
        return {"NotAnAddress", "only playlist files and http or https addresses can be opened."};
    case OwnChannelsText::TooMany: return {"TooMany", "100 playlists are open already; remove one first."};
    }
    return {};
}

inline constexpr auto kOwnChannelsTexts = EveryText<OwnChannelsText>();
inline constexpr PackSection kOwnChannelsSection{"OwnChannels", kOwnChannelsTexts};

}  // namespace vantelo
