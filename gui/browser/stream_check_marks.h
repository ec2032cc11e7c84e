// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/catalogue/channel_code.h"
#include "core/lang/language_texts.h"
#include "core/probe/stream_check_results.h"
#include "gui/browser/channel_pictures.h"

class QTreeWidgetItem;
class QWidget;

namespace vantelo {

// What the last check of the streams found, drawn on the rows of the channel
// window: a channel that did not answer is dimmed, its picture marked and the
// reason in its tooltip; a folder's tooltip counts the channels in it that
// answered. Channels that answered, and channels not checked, look as always.
class StreamCheckMarks {
public:
    // results may be nullptr: every channel is then shown alike. A channel is
    // dimmed towards the background of the window's palette, as far as it
    // stays readable; after the palette changes, its rows are marked again.
    StreamCheckMarks(const StreamCheckResults* results, const LanguageTexts& texts, const ChannelPictures& pictures,
                     const QWidget& window);

    // What a person is told about the channel; empty when it answered or was
    // not checked.
    QString NoteOf(ChannelCode code) const;
    // A channel's row, marked or plain again.
    void MarkChannel(QTreeWidgetItem& item) const;
    // A folder's row: the count in its tooltip, its caption as it is.
    void NoteFolder(QTreeWidgetItem& folder) const;

private:
    const StreamCheckResults* m_results;
    const LanguageTexts& m_texts;
    const ChannelPictures& m_pictures;
    const QWidget& m_window;
};

}  // namespace vantelo
