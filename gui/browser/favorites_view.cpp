// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/browser/favorites_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopeGuard>

#include "core/platform/text_limits.h"
#include "gui/browser/channel_items.h"
#include "gui/browser/channel_pictures.h"
#include "gui/browser/stream_check_marks.h"

namespace vantelo {

FavoritesView::FavoritesView(const ChannelPictures& pictures, const StreamCheckMarks& marks, QWidget* parent)
    : QTreeWidget(parent), m_pictures(pictures), m_marks(marks)
{
    setObjectName(QStringLiteral("favoritesList"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    header()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIconSize(QSize(16, 16));
}

// Makes a detached row; the image index and code are stored on it before MarkChannel runs, since
// the mark looks up the row's code and image, and the mark may then swap the plain picture set
// here for the marked one.
QTreeWidgetItem* FavoritesView::MakeItem(const QString& name, quint32 icon, ChannelCode code) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, name);
    item->setIcon(0, m_pictures.Picture(static_cast<int>(icon)));
    item->setData(0, kImageRole, icon);
    item->setData(0, kCodeRole, code);
    m_marks.MarkChannel(*item);
    return item;
}

void FavoritesView::Fill(const FavoritesLists& favorites)
{
    // Repainting is off while every row is rebuilt; the guard turns it back on however the
    // function is left.
    setUpdatesEnabled(false);
    const auto drawAgain = qScopeGuard([this] { setUpdatesEnabled(true); });
    clear();
    // Index i picks the same favourite from all three lists, so icons and codes must hold at least
    // as many entries as names.
    for (qsizetype i = 0; i < favorites.names.size(); ++i)
        addTopLevelItem(MakeItem(favorites.names.at(i), favorites.icons.at(i), favorites.codes.at(i)));
}

void FavoritesView::Append(const QString& name, quint32 icon, ChannelCode code)
{
    QTreeWidgetItem* item = MakeItem(name, icon, code);
    addTopLevelItem(item);
    setCurrentItem(item);
    scrollToItem(item);
}

void FavoritesView::RemoveRow(int row, int next)
{
    // takeTopLevelItem returns null for a row out of range, and deleting null does nothing.
    delete takeTopLevelItem(row);
    // next counts rows after the removal: removing row 2 of 5 with next 2 makes the former row 3
    // current.
    if (next >= 0)
        setCurrentItem(topLevelItem(next));
}

void FavoritesView::MoveRow(int row, int offset)
{
    QTreeWidgetItem* item = takeTopLevelItem(row);
    // The caption is cut to at most kMaxFavoriteCaptionUnits units while the row is detached.
    item->setText(0, LimitUtf16(item->text(0), kMaxFavoriteCaptionUnits));
    // row + offset is counted in the shortened list: row 1 moved by +1 is taken out and put back
    // at 2, after the former row 2.
    insertTopLevelItem(row + offset, item);
    // Clearing first drops any other row selected with Ctrl, so the moved row ends up the only
    // selection.
    clearSelection();
    setCurrentItem(item);
    scrollToItem(item, QAbstractItemView::EnsureVisible);
}

void FavoritesView::SelectRow(int row)
{
    QTreeWidgetItem* item = topLevelItem(row);
    setCurrentItem(item);
    scrollToItem(item);
}

// value(0) gives null when nothing is selected; single selection allows at most one row.
QTreeWidgetItem* FavoritesView::SelectedItem() const { return selectedItems().value(0); }

int FavoritesView::SelectionMark() const { return indexOfTopLevelItem(SelectedItem()); }

bool FavoritesView::HasSelection() const { return !selectedItems().isEmpty(); }

bool FavoritesView::viewportEvent(QEvent* event)
{
    // One pixel less than the inside, so the one column never spills past the list.
    if (event->type() == QEvent::Resize)
        setColumnWidth(0, viewport()->width() - 1);
    return QTreeWidget::viewportEvent(event);
}

}  // namespace vantelo
