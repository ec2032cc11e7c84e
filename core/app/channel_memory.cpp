// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app/channel_memory.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QStringList>

#include "core/app/option_declarations.h"

namespace vantelo {
namespace {

using Choice = std::pair<ChannelCode, int>;

// "code:track" pairs apart by spaces. A pair that does not read as two
// positive numbers is left out, and so is an earlier pair of a code that
// comes again: the file may have been written by hand.
std::vector<Choice> ParseChoices(const QString& text)
{
    std::vector<Choice> choices;
    for (const QString& pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = pair.indexOf(QLatin1Char(':'));
        bool codeRead = false;
        bool trackRead = false;
        const uint code = pair.left(colon).toUInt(&codeRead);
        const int track = pair.mid(colon + 1).toInt(&trackRead);
        if (colon < 0 || !codeRead || !trackRead || code == 0 || track <= 0)
            continue;
        std::erase_if(choices, [code](const Choice& choice) { return choice.first == code; });
        choices.emplace_back(code, track);
    }
    return choices;
}

QString ChoicesText(const std::vector<Choice>& choices)
{
    QStringList pairs;
    for (const auto& [code, track] : choices)
        pairs << QStringLiteral("%1:%2").arg(code).arg(track);
    return pairs.join(QLatin1Char(' '));
}

}  // namespace

ChannelMemory::ChannelMemory(Options& options, std::function<bool(ChannelCode)> channelExists, OwnChannelKeys own)
    : m_options(options), m_channelExists(std::move(channelExists)), m_own(std::move(own))
{
}

ChannelCode ChannelMemory::LastChannel() const
{
    const QString ownKey = m_options.Get(kLastOwnChannel);
    if (!ownKey.isEmpty())
        return m_own.codeOf ? m_own.codeOf(ownKey) : 0;
    const auto code = static_cast<ChannelCode>(m_options.Get(kLastChannel));
    return code != 0 && m_channelExists(code) ? code : 0;
}

void ChannelMemory::RememberLastChannel(ChannelCode played)
{
    if (played != 0 && m_channelExists(played)) {
        m_options.Set(kLastChannel, static_cast<int>(played));
        m_options.Set(kLastOwnChannel, QString());
        return;
    }
    if (const QString key = OwnKeyOf(played); !key.isEmpty()) {
        m_options.Set(kLastChannel, 0);
        m_options.Set(kLastOwnChannel, key);
        return;
    }
    // Nothing played that can be kept: the one before, while it is there.
    const ChannelCode last = LastChannel();
    if (last == 0) {
        m_options.Set(kLastChannel, 0);
        m_options.Set(kLastOwnChannel, QString());
    } else if (m_channelExists(last)) {
        m_options.Set(kLastChannel, static_cast<int>(last));
    }
}

std::optional<int> ChannelMemory::AudioTrackOf(ChannelCode code) const
{
    for (const auto& [chosenFor, track] : ParseChoices(m_options.Get(kAudioTracks))) {
        if (chosenFor == code)
            return track;
    }
    return std::nullopt;
}

void ChannelMemory::RememberAudioTrack(ChannelCode code, int track)
{
    if (!m_channelExists(code))
        return;
    std::vector<Choice> choices = ParseChoices(m_options.Get(kAudioTracks));
    std::erase_if(choices, [code](const Choice& choice) { return choice.first == code; });
    choices.emplace_back(code, track);
    // The text's own limit would cut a pair in the middle: the oldest go whole.
    while (static_cast<int>(choices.size()) > kMaxAudioTrackChoices ||
           ChoicesText(choices).size() > kAudioTracks.maxUnits)
        choices.erase(choices.begin());
    m_options.Set(kAudioTracks, ChoicesText(choices));
}

}  // namespace vantelo
