// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidget>

#include "core/browser/favorites_lists.h"
#include "core/catalogue/channel_code.h"

namespace vantelo {

class ChannelPictures;
class StreamCheckMarks;

// Captions read back from the favourites view are cut to this many units.
inline constexpr qsizetype kMaxFavoriteCaptionUnits = 1023;

// The favourites tab's list: a row per favourite in the order of the
// favourites lists, with the favourite's picture and the mark of the last
// check, in one column as wide as the list. It shows the lists; the channel
// window edits them and then the rows the same way.
class FavoritesView final : public QTreeWidget {
public:
    FavoritesView(const ChannelPictures& pictures, const StreamCheckMarks& marks, QWidget* parent);

    // Every row anew from the lists.
    void Fill(const FavoritesLists& favorites);
    // A new last row, made current and scrolled to.
    void Append(const QString& name, quint32 icon, ChannelCode code);
    // Takes a row away and makes the row next current, unless it is -1.
    void RemoveRow(int row, int next);
    // Moves a row by offset and makes it the only selection.
    void MoveRow(int row, int offset);
    // Makes a row current and scrolls to it.
    void SelectRow(int row);

    // The selected row, which the list's commands act on (null, -1 if none).
    // Not the current row: an assistive technology, Ctrl+click or Ctrl+Space
    // can select a row without making it current.
    QTreeWidgetItem* SelectedItem() const;
    int SelectionMark() const;
    bool HasSelection() const;

protected:
    // The one column spans the list's inside whenever that changes size (a
    // hidden list gets its new size only when it is shown).
    bool viewportEvent(QEvent* event) override;

private:
    QTreeWidgetItem* MakeItem(const QString& name, quint32 icon, ChannelCode code) const;

    const ChannelPictures& m_pictures;
    const StreamCheckMarks& m_marks;
};

}  // namespace vantelo
