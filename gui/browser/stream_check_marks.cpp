// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/browser/stream_check_marks.h"

#include <QTreeWidgetItem>
#include <QWidget>

#include "core/lang/stream_check_section.h"
#include "core/probe/stream_check_texts.h"
#include "gui/browser/channel_items.h"
#include "gui/platform/text_contrast.h"

namespace vantelo {
namespace {

// Counts the channels under a folder, in its sub-folders too, that the last
// check decided, and of them those that answered.
void CountChecked(const QTreeWidgetItem& folder, const StreamCheckResults& results, int& answered, int& total)
{
    // A child with code 0 is a folder and is counted into recursively; a channel without an
    // outcome counts neither way.
    for (int i = 0; i < folder.childCount(); ++i) {
        const QTreeWidgetItem& child = *folder.child(i);
        const ChannelCode code = CodeOf(&child);
        if (code == 0) {
            CountChecked(child, results, answered, total);
        } else if (const StreamCheckOutcome* outcome = results.OutcomeOf(code)) {
            ++total;
            // A channel counts as answering when its verdict was Ok or a found address is known
            // for it: with one Ok, one found and one failed channel, answered is 2 and total 3.
            if (outcome->verdict == Verdict::Ok || results.FoundAddressOf(code) != nullptr)
                ++answered;
        }
    }
}

}  // namespace

// Keeps references to texts, pictures and window, which must live as long as the marks; only
// results may be null.
StreamCheckMarks::StreamCheckMarks(const StreamCheckResults* results, const LanguageTexts& texts,
                                   const ChannelPictures& pictures, const QWidget& window)
    : m_results(results), m_texts(texts), m_pictures(pictures), m_window(window)
{
}

QString StreamCheckMarks::NoteOf(ChannelCode code) const
{
    if (m_results == nullptr)
        return {};
    // A found address takes precedence: its note is given even when the check also holds an
    // outcome for the code.
    if (const FoundAddress* found = m_results->FoundAddressOf(code))
        return FoundAddressNote(*found, m_texts.named(kFoundAddressSection), m_texts.named(kStreamCheckSection));
    const StreamCheckOutcome* outcome = m_results->OutcomeOf(code);
    if (outcome == nullptr)
        return {};
    return StreamCheckNote(*outcome, m_results->checkedAt, m_texts.named(kStreamCheckSection));
}

void StreamCheckMarks::MarkChannel(QTreeWidgetItem& item) const
{
    const ChannelCode code = CodeOf(&item);
    const QString note = NoteOf(code);
    const int image = ImageOf(item);
    // A channel playing a found address answers: only its tooltip says so.
    if (note.isEmpty() || (m_results != nullptr && m_results->FoundAddressOf(code) != nullptr)) {
        // An empty foreground value returns the caption to the view's own colour, so a row marked
        // earlier becomes plain again when it is marked anew.
        item.setData(0, Qt::ForegroundRole, QVariant());
        item.setIcon(0, m_pictures.Picture(image));
    } else {
        // The dimmed colour comes from the window's palette as it is at this call.
        item.setForeground(0, ReadableDimmedText(m_window.palette()));
        item.setIcon(0, m_pictures.MarkedPicture(image));
    }
    // An empty note also clears any tooltip and accessible description left from an earlier check.
    item.setToolTip(0, note);
    item.setData(0, Qt::AccessibleDescriptionRole, note);
}

void StreamCheckMarks::NoteFolder(QTreeWidgetItem& folder) const
{
    int answered = 0;
    int total = 0;
    // Without results total stays 0, so the folder's tooltip is cleared and the results are never
    // read.
    if (m_results != nullptr)
        CountChecked(folder, *m_results, answered, total);
    // The results pointer is read only when total > 0, which needs results to have been counted.
    folder.setToolTip(0, total > 0 ? FolderCheckNote(answered, total, m_results->checkedAt,
                                                     m_texts.named(kStreamCheckSection))
                                   : QString());
}

}  // namespace vantelo
