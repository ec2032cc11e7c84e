// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/browser/channel_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "core/browser/catalogue_tree_shape.h"
#include "core/browser/channel_window_layout.h"
#include "core/browser/channel_zapping.h"
#include "core/browser/favorites_editing.h"
#include "core/browser/own_favorites.h"
#include "core/platform/event_guard.h"
#include "core/platform/text_limits.h"
#include "core/playlists/own_channel_code.h"
#include "core/probe/stream_check_texts.h"
#include "gui/app/window_placement.h"
#include "gui/browser/channel_items.h"
#include "gui/platform/dropped_things.h"
#include "gui/platform/svg_icon.h"

namespace vantelo {
namespace {

// Side of the toolbar icons in pixels, used both for drawing the SVG and for the button's icon
// size.
constexpr int kToolbarIconSize = 24;

// Tabs are 20 pixels high and as wide as their contents.
class ChannelTabBar final : public QTabBar {
public:
    // Without expanding, tabs keep their natural width instead of stretching across the bar.
    explicit ChannelTabBar(QWidget* parent) : QTabBar(parent) { setExpanding(false); }

protected:
    // Keeps the base class's width and forces the height to 20.
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        size.setHeight(20);
        return size;
    }
};

// A click on the tree's empty space leaves the selection, the description and
// the play button as they were; only a click on an item selects.
class SelectionKeepingTree final : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    // An invalid index means the click hit empty space. NoUpdate keeps the current selection.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        if (!index.isValid())
            return QItemSelectionModel::NoUpdate;
        return QTreeWidget::selectionCommand(index, event);
    }
};

// Each button starts disabled and is enabled later by EnablePlay or EnableFavoriteEditing. Its
// object name carries the command number.
QToolButton* MakeBarButton(QWidget* bar, const QString& iconFile, int command)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("command%1").arg(command));
    button->setIcon(SvgIcon(QStringLiteral(":/icons/") + iconFile, kToolbarIconSize));
    button->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
    button->setAutoRaise(true);
    button->setEnabled(false);
    return button;
}

}  // namespace

// A dialog window of its owner's: the window manager keeps it above the main
// window and lists the program once.
CChannelDlg::CChannelDlg(ChannelWindowWiring wiring, QWidget* owner)
    : QWidget(owner, Qt::Dialog),
      m_wiring(std::move(wiring)),
      m_marks(m_wiring.streamCheck, *m_wiring.langTexts, m_pictures, *this)
{
    setObjectName(QStringLiteral("channelWindow"));
    // Defaults fill whatever the wiring leaves empty: the catalogue's address table, and an
    // icons.rcc beside the executable.
    if (m_wiring.addressTable == nullptr)
        m_wiring.addressTable = &CatalogueAddressTable();
    if (m_wiring.channelIconsFile.isEmpty())
        m_wiring.channelIconsFile = QCoreApplication::applicationDirPath() + QStringLiteral("/icons.rcc");

    // The four controls of the window exist from the start, in this order (also
    // their tab order); everything else is set up by OnInitDialog.
    m_tree = new SelectionKeepingTree(this);
    m_tree->setObjectName(QStringLiteral("catalogueTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Every handler connected here runs through Guarded, which hands it to RunGuarded with the
    // wiring's prompter.
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { Guarded([this, position] { OnTreeContextMenu(position); }); });

    // The favourites view shares the pictures and marks with the tree. It stays hidden until the
    // second tab is chosen.
    m_favList = new FavoritesView(m_pictures, m_marks, this);
    m_favList->hide();

    m_tabs = new ChannelTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setDrawBase(true);
    m_tabs->setIconSize(QSize(16, 16));

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setReadOnly(true);

    // The view lies over the tab strip's lower part.
    m_tree->raise();
    // Both views are raised above the tab bar. The tab order that follows runs tree, favourites,
    // tabs, description.
    m_favList->raise();
    setTabOrder(m_tree, m_favList);
    setTabOrder(m_favList, m_tabs);
    setTabOrder(m_tabs, m_description);

    // currentChanged comes from clicks, and also from ShowTab, SelectCatalogueLeaf and
    // SelectFavoriteRow.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { Guarded([this] { OnTabChanged(); }); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { Guarded([this] { OnTreeSelChanged(); }); });
    // A double-click anywhere in the tree plays the selected channel, after the
    // tree has expanded or collapsed a node as it always does.
    m_tree->viewport()->installEventFilter(this);
    // Double-clicks in the favourites list are taken through the viewport filter as well (see
    // eventFilter).
    connect(m_favList, &QTreeWidget::itemSelectionChanged, this, [this] { Guarded([this] { OnFavItemChanged(); }); });
    m_favList->viewport()->installEventFilter(this);

    // Playlists and addresses dropped on the window or any of its views.
    setAcceptDrops(true);
    // Set last: OnSize and changeEvent do nothing until this is true, since resize and palette
    // events can arrive while the controls are still being made.
    m_controlsReady = true;
}

const QString& CChannelDlg::Text(int entry) const
{
    // Entry numbers index the ChannelsDialog section. 0 is the title, 1 and 2 the tabs, 3 and 4
    // the play caption and tooltip, and 5 to 8 the favourite buttons.
    return m_wiring.langTexts->text(Section::ChannelsDialog, entry);
}

QString CChannelDlg::DescriptionOf(ChannelCode code) const
{
    // Channels of the user's own playlists take their own description, with no stream-check note
    // added here.
    if (IsOwnChannelCode(code))
        return OwnDescriptionOf(code);
    const QString description = ChannelText(*m_wiring.channelDescriptions, code);
    // What the check found follows the description: in longer languages it
    // takes lines of its own, and the channel's mark and tooltip say it too.
    const QString note = m_marks.NoteOf(code);
    if (note.isEmpty())
        return description;
    // An empty description with a note gives the note alone. When there are both, they are joined
    // by a blank line.
    return description.isEmpty() ? note : description + QStringLiteral("\n\n") + note;
}

void CChannelDlg::MarkRows()
{
    // Walks every row of the tree, nested ones included. A code of 0 means a folder.
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
        if (CodeOf(*it) == 0)
            NoteFolderRow(**it);
        else
            m_marks.MarkChannel(**it);
    }
    // The favourites are a flat list, so only the top-level items are walked.
    for (int i = 0; i < m_favList->topLevelItemCount(); ++i)
        m_marks.MarkChannel(*m_favList->topLevelItem(i));
}

void CChannelDlg::ShowStreamCheck()
{
    // The selected channel is read from whichever tab is shown. When nothing is selected it is 0,
    // and the description is left as it is.
    MarkRows();
    // The description of the channel selected says what was found too.
    const ChannelCode selected = m_tabs->currentIndex() == 0 ? CodeOf(m_tree->selectedItems().value(0))
                                 : m_favList->HasSelection() ? CodeOf(m_favList->SelectedItem())
                                                            : 0;
    if (selected != 0)
        m_description->setPlainText(DescriptionOf(selected));
}

void CChannelDlg::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The dimmed rows carry a colour made from the palette they were marked
    // with; in a new palette (the desktop turned dark or light) they follow.
    if (event->type() == QEvent::PaletteChange && m_controlsReady)
        MarkRows();
}

void CChannelDlg::Guarded(const std::function<void()>& handler)
{
    // The handler runs under RunGuarded with the wiring's prompter.
    RunGuarded(*m_wiring.prompter, handler);
}

void CChannelDlg::OnInitDialog()
{
    // Runs after the constructor. SetupControls must come first, because it loads the pictures
    // from which the tree and the favourites list take their icons.
    setWindowTitle(Text(0));
    SetupControls();
    BuildCatalogueTree();
    FillFavoritesList();
    m_description->clear();
}

void CChannelDlg::SetupControls()
{
    m_tabs->addTab(SvgIcon(QStringLiteral(":/icons/129.svg"), 16), Text(1));
    m_tabs->addTab(SvgIcon(QStringLiteral(":/icons/130.svg"), 16), Text(2));

    // The play bar is made only here, so m_playBar and m_playButton are null until then;
    // PlaceToolbars and EnablePlay check for that.
    m_playBar = new QWidget(this);
    m_playBar->setObjectName(QStringLiteral("playBar"));
    m_playButton = MakeBarButton(m_playBar, QStringLiteral("131.svg"), ID_CHANNEL_PLAY);
    m_playButton->setText(Text(3));
    m_playButton->setToolTip(Text(4));
    MeasurePlayButton();
    connect(m_playButton, &QToolButton::clicked, this, [this] { Guarded([this] { OnCommand(ID_CHANNEL_PLAY); }); });
    m_playBar->show();

    m_favBar = new QWidget(this);
    m_favBar->setObjectName(QStringLiteral("favoritesBar"));
    m_favBar->hide();
    // The buttons are in the order add, remove, up, down. EnableFavoriteEditing takes index 0 as
    // add, and NameFavoriteButton takes texts 5 to 8 in this order.
    const struct {
        const char* icon;
        int command;
    } favoriteButtons[] = {
        {"132.svg", ID_FAVORITE_ADD},
        {"133.svg", ID_FAVORITE_REMOVE},
        {"134.svg", ID_FAVORITE_UP},
        {"135.svg", ID_FAVORITE_DOWN},
    };
    int x = 0;
    for (const auto& description : favoriteButtons) {
        QToolButton* button = MakeBarButton(m_favBar, QString::fromLatin1(description.icon), description.command);
        // The buttons sit side by side, each as wide as its size hint and 30 pixels high.
        button->setGeometry(x, 0, button->sizeHint().width(), 30);
        x += button->width();
        const int command = description.command;
        connect(button, &QToolButton::clicked, this, [this, command] { Guarded([this, command] { OnCommand(command); }); });
        m_favButtons.push_back(button);
    }
    for (int i = 0; i < 4; ++i)
        NameFavoriteButton(i);
    // The whole bar's width is taken as four times the first button's width.
    m_nFavBarWidth = 4 * m_favButtons.front()->width();

    // A missing icon file means channels without icons, and no message.
    m_pictures.Load(m_wiring.channelIconsFile);
}

QIcon CChannelDlg::ChannelIcon(int image) const { return m_pictures.Picture(image); }

// Takes two widths, icon-only and with the caption. LayOutChannelWindow chooses between them for
// the window's width, and PlaceToolbars applies that choice through playCaptionShown.
void CChannelDlg::MeasurePlayButton()
{
    m_playButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_playIconOnlyWidth = m_playButton->sizeHint().width();
    m_playButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_playButton->resize(m_playButton->sizeHint().width(), 30);
    m_nPlayBarWidth = m_playButton->width();
}

void CChannelDlg::NameFavoriteButton(int index)
{
    // The buttons show only icons; their tooltips say what they do, and so do
    // their names for a screen reader.
    QToolButton* button = m_favButtons[static_cast<std::size_t>(index)];
    // Buttons 0 to 3 take texts 5 to 8.
    button->setToolTip(Text(5 + index));
    button->setAccessibleName(Text(5 + index));
}

ToolbarWidths CChannelDlg::MeasuredToolbarWidths() const
{
    // These widths are fed to LayOutChannelWindow by OnSize and PlaceToolbars.
    return {m_nPlayBarWidth, m_playIconOnlyWidth, m_nFavBarWidth};
}

void CChannelDlg::BuildCatalogueTree()
{
    // 431 items: draw once at the end, not after each one. Drawing comes back
    // on even when a short language pack stops the build.
    m_tree->setUpdatesEnabled(false);
    const auto drawAgain = qScopeGuard([this] { m_tree->setUpdatesEnabled(true); });

    // Group nodes come before leaves. A node's parent is an index into groupItems, so a parent
    // must appear earlier in groupNodes; a negative parent means top level.
    const CatalogueTreeShape& shape = CatalogueTree();
    std::vector<QTreeWidgetItem*> groupItems;
    for (const TreeGroupNode& node : shape.groupNodes) {
        const QString& caption = m_wiring.langTexts->text(node.section, node.entry);
        auto* item = node.parent < 0 ? new QTreeWidgetItem(m_tree)
                                     : new QTreeWidgetItem(groupItems[static_cast<std::size_t>(node.parent)]);
        item->setText(0, caption);
        item->setIcon(0, m_pictures.Picture(node.image));
        item->setData(0, kImageRole, node.image);
        // Code 0 marks the row as a folder for CodeOf.
        item->setData(0, kCodeRole, 0u);
        groupItems.push_back(item);
    }
    for (const TreeLeafRun& run : shape.leafRuns) {
        QTreeWidgetItem* parent = groupItems[static_cast<std::size_t>(run.parent)];
        for (int index = run.firstIndex; index <= run.lastIndex; ++index) {
            // Table numbers start at 1, hence run.table - 1. at() throws when the pack's table is
            // shorter than the run, and the scope guard above still turns drawing back on.
            const ChannelCode code = MakeChannelCode(run.table, index);
            AddChannelLeaf(code, (*m_wiring.channelNames)[run.table - 1].at(index), parent);
        }
    }
    // Folders are noted only after all the channel leaves are in place.
    for (QTreeWidgetItem* folder : groupItems)
        m_marks.NoteFolder(*folder);
    AddOwnFolders();
}

void CChannelDlg::AddChannelLeaf(ChannelCode code, const QString& name, QTreeWidgetItem* parent)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, name);
    item->setIcon(0, m_pictures.Picture(kChannelLeafImage));
    item->setData(0, kImageRole, kChannelLeafImage);
    item->setData(0, kCodeRole, code);
    // m_leaves maps a code to its row in the tree, for PlayFromCatalogue.
    m_leaves.insert(code, item);
    m_marks.MarkChannel(*item);
}

void CChannelDlg::FillFavoritesList() { m_favList->Fill(*m_wiring.favorites); }

void CChannelDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    OnSize(width(), height());
}

void CChannelDlg::OnSize(int cx, int cy)
{
    if (!m_controlsReady)
        return;
    // All geometry comes from LayOutChannelWindow. The tree and the favourites share one
    // rectangle, and only one of them is shown at a time.
    const ChannelWindowLayout layout = LayOutChannelWindow(cx, cy, MeasuredToolbarWidths());
    m_tabs->setGeometry(layout.tabs);
    m_tree->setGeometry(layout.views);
    m_favList->setGeometry(layout.views);
    m_description->setGeometry(layout.description);
    PlaceToolbars(cx, cy);
}

void CChannelDlg::PlaceToolbars(int cx, int cy)
{
    // The layout is computed again here, because RefreshTexts calls this without OnSize after
    // measuring the play button anew.
    const ChannelWindowLayout layout = LayOutChannelWindow(cx, cy, MeasuredToolbarWidths());
    if (m_playBar != nullptr) {
        m_playButton->setToolButtonStyle(layout.playCaptionShown ? Qt::ToolButtonTextBesideIcon
                                                                 : Qt::ToolButtonIconOnly);
        // The button is two pixels narrower than its bar.
        m_playButton->resize(layout.playBar.width() - 2, 30);
        m_playBar->setGeometry(layout.playBar);
    }
    if (m_favBar != nullptr)
        m_favBar->setGeometry(layout.favoritesBar);
}

void CChannelDlg::EnablePlay(bool enabled)
{
    if (m_playButton != nullptr)
        m_playButton->setEnabled(enabled);
}

void CChannelDlg::EnableFavoriteEditing(bool enabled)
{
    // Remove, up and down; add follows the first play instead.
    for (std::size_t i = 1; i < m_favButtons.size(); ++i)
        m_favButtons[i]->setEnabled(enabled);
}

void CChannelDlg::OnTabChanged()
{
    // Tab 0 is the catalogue tree, and tab 1 the favourites.
    if (m_tabs->currentIndex() == 0) {
        const ChannelCode code = CodeOf(m_tree->selectedItems().value(0));
        EnablePlay(code != 0);
        if (code != 0)
            m_description->setPlainText(DescriptionOf(code));
        else
            m_description->clear();
        if (m_favBar != nullptr)
            m_favBar->hide();
        m_favList->hide();
        m_tree->show();
        m_tree->raise();
        // Focus follows the shown view, so its keys work at once.
        m_tree->setFocus();
    } else {
        if (m_favList->HasSelection()) {
            EnablePlay(true);
            m_description->setPlainText(DescriptionOf(CodeOf(m_favList->SelectedItem())));
        } else {
            EnablePlay(false);
            m_description->clear();
        }
        if (m_favBar != nullptr)
            m_favBar->show();
        m_tree->hide();
        m_favList->show();
        m_favList->raise();
        m_favList->setFocus();
    }
}

int CChannelDlg::currentTab() const { return m_tabs->currentIndex(); }

void CChannelDlg::ShowTab(int index)
{
    if (index != m_tabs->currentIndex())
        m_tabs->setCurrentIndex(index);
}

void CChannelDlg::OnTreeSelChanged()
{
    const ChannelCode code = CodeOf(m_tree->selectedItems().value(0));
    // PrepareChannel gets 0 when a folder, or nothing, is selected.
    PrepareChannel(code);
    if (code != 0) {
        EnablePlay(true);
        m_description->setPlainText(DescriptionOf(code));
    } else {
        EnablePlay(false);
        m_description->clear();
    }
}

void CChannelDlg::OnTreeDblClk()
{
    // Reached from the play button and from PlayFromCatalogue too, not only from a double-click.
    QTreeWidgetItem* item = m_tree->selectedItems().value(0);
    const ChannelCode code = CodeOf(item);
    if (code == 0)
        return;
    m_nCurCode = code;
    m_strCurName = item->text(0);
    // The channel takes the picture of the group it was played from.
    m_nCurIcon = item->parent() ? ImageOf(*item->parent()) : kChannelLeafImage;
    m_playedFrom = PlayedFrom::Catalogue;
    PlayChannel(code);
}

void CChannelDlg::OnFavItemChanged()
{
    PrepareChannel(m_favList->HasSelection() ? CodeOf(m_favList->SelectedItem()) : 0);
    if (m_favList->HasSelection()) {
        EnablePlay(true);
        EnableFavoriteEditing(true);
        m_description->setPlainText(DescriptionOf(CodeOf(m_favList->SelectedItem())));
    } else {
        EnablePlay(false);
        EnableFavoriteEditing(false);
        m_description->clear();
    }
}

void CChannelDlg::OnFavDblClk(QTreeWidgetItem* item)
{
    if (item != nullptr)
        PlayFavoriteItem(item);
}

void CChannelDlg::PlayFavoriteItem(QTreeWidgetItem* item)
{
    m_nCurCode = CodeOf(item);
    m_nCurIcon = ImageOf(*item);
    // The caption is kept to at most kMaxFavoriteCaptionUnits UTF-16 units.
    m_strCurName = LimitUtf16(item->text(0), kMaxFavoriteCaptionUnits);
    m_playedFrom = PlayedFrom::Favorites;
    // The row is kept so that zapping can step on from it.
    m_playedRow = m_favList->indexOfTopLevelItem(item);
    PlayChannel(m_nCurCode);
}

bool CChannelDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    if (watched == m_tree->viewport()) {
        // After the tree's own handling (expand or collapse), play.
        QMetaObject::invokeMethod(this, [this] { Guarded([this] { OnTreeDblClk(); }); }, Qt::QueuedConnection);
    } else if (watched == m_favList->viewport()) {
        // The item under the cursor, or null on empty space, which OnFavDblClk ignores.
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        QTreeWidgetItem* item = m_favList->itemAt(position);
        Guarded([this, item] { OnFavDblClk(item); });
    }
    // The event is never consumed here, so the views still do their own double-click handling.
    return QWidget::eventFilter(watched, event);
}

void CChannelDlg::OnCommand(int id)
{
    switch (id) {
    case ID_CHANNEL_PLAY:
        // Play acts on the selection of the tab shown.
        if (m_tabs->currentIndex() == 0)
            OnTreeDblClk();
        else if (m_favList->HasSelection())
            PlayFavoriteItem(m_favList->SelectedItem());
        break;
    case ID_FAVORITE_ADD:
        AddFavorite();
        break;
    case ID_FAVORITE_REMOVE:
        RemoveFavorite();
        break;
    case ID_FAVORITE_UP:
        MoveFavorite(-1);
        break;
    case ID_FAVORITE_DOWN:
        MoveFavorite(+1);
        break;
    default:
        break;
    }
}

void CChannelDlg::AddFavorite()
{
    // Own channels are kept apart (Options.xml), and only so many.
    if (IsOwnChannelCode(m_nCurCode) &&
        std::count_if(m_wiring.favorites->codes.items().begin(), m_wiring.favorites->codes.items().end(),
                      IsOwnChannelCode) >= kMaxOwnFavorites)
        return;
    // Adds the channel last played (m_nCurCode, m_strCurName, m_nCurIcon), not the row now
    // selected. The list gets a row only when the stored favourites accept it.
    if (!vantelo::AddFavorite(*m_wiring.favorites, m_nCurCode, m_strCurName, static_cast<quint32>(m_nCurIcon)))
        return;
    m_favList->Append(m_strCurName, static_cast<quint32>(m_nCurIcon), m_nCurCode);
}

void CChannelDlg::RemoveFavorite()
{
    if (!m_favList->HasSelection())
        return;
    const int i = m_favList->SelectionMark();
    // The view drops the row using what the stored list's removal returned.
    m_favList->RemoveRow(i, vantelo::RemoveFavorite(*m_wiring.favorites, i));
}

void CChannelDlg::MoveFavorite(int offset)
{
    if (!m_favList->HasSelection())
        return;
    const int i = m_favList->SelectionMark();
    // The view's row moves only when the stored list reports that it moved.
    if (vantelo::MoveFavorite(*m_wiring.favorites, i, offset))
        m_favList->MoveRow(i, offset);
}

void CChannelDlg::RefreshTexts()
{
    setWindowTitle(Text(0));
    m_tabs->setTabText(0, Text(1));
    m_tabs->setTabText(1, Text(2));
    if (m_playButton != nullptr) {
        m_playButton->setText(Text(3));
        MeasurePlayButton();
        m_playButton->setToolTip(Text(4));
    }
    for (std::size_t i = 0; i < m_favButtons.size(); ++i)
        NameFavoriteButton(static_cast<int>(i));
    PlaceToolbars(width(), height());
    // m_leaves and m_ownFolder point into the old tree, so they are dropped before clear() deletes
    // its items and the tree is built again in the new language.
    m_leaves.clear();
    m_ownFolder = nullptr;
    m_tree->clear();
    BuildCatalogueTree();
    FillFavoritesList();
}

void CChannelDlg::PlayNeighbour(int step)
{
    // Zapped is told of every step, with its time, whether or not a channel ends up played.
    const bool surfing = m_surfing.Zapped(step, ChannelSurfing::Clock::now());
    // -1 unless the channel was played from the favourites.
    const int row = NeighbourRow(step);
    switch (m_playedFrom) {
    case PlayedFrom::Nothing:
        return;
    case PlayedFrom::Catalogue:
        // A catalogue zap selects the neighbour in the tree and plays it through OnTreeDblClk,
        // which keeps m_playedFrom at Catalogue.
        PlayFromCatalogue(NeighbourCode(step));
        break;
    case PlayedFrom::Favorites:
        // With no answering neighbour row, nothing is played.
        if (row < 0)
            return;
        SelectFavoriteRow(row);
        PlayFavoriteItem(m_favList->topLevelItem(row));
        break;
    }
    // The next zap in the same direction shows its channel at once.
    if (surfing)
        PrepareChannel(NeighbourCode(step));
}

PassOver CChannelDlg::ZappingPassesOver() const
{
    // A viewer zapping wants a picture: channels the last check found not
    // answering are passed over (chosen on their own, they are still tried).
    return [this](ChannelCode code) {
        // Without a stream check, no channel is passed over.
        return m_wiring.streamCheck != nullptr && m_wiring.streamCheck->KnownNotToAnswer(code);
    };
}

ChannelCode CChannelDlg::NeighbourCode(int step) const
{
    switch (m_playedFrom) {
    case PlayedFrom::Nothing:
        return 0;
    case PlayedFrom::Catalogue:
        // Own playlist channels step within their folder, passing nothing over. Catalogue channels
        // pass over those the check found not answering.
        return IsOwnChannelCode(m_nCurCode) ? NeighbourInFolder(m_nCurCode, step)
                                            : AnsweringNeighbourInCatalogueFolder(m_nCurCode, step, ZappingPassesOver());
    case PlayedFrom::Favorites: {
        const int row = NeighbourRow(step);
        // 0 when there is no neighbour row.
        return row >= 0 ? CodeOf(m_favList->topLevelItem(row)) : 0;
    }
    }
    return 0;
}

int CChannelDlg::NeighbourRow(int step) const
{
    if (m_playedFrom != PlayedFrom::Favorites)
        return -1;
    // The search starts from m_playedRow and the current code.
    return AnsweringNeighbourInFavorites(*m_wiring.favorites, m_nCurCode, m_playedRow, step, ZappingPassesOver());
}

void CChannelDlg::PlayFromCatalogue(ChannelCode code)
{
    // An unknown code gives null, and nothing plays.
    QTreeWidgetItem* leaf = m_leaves.value(code);
    if (leaf == nullptr)
        return;
    SelectCatalogueLeaf(leaf);
    OnTreeDblClk();
}

// The view of the list played from comes to the front with the channel
// selected, so that the description box shows it as after a double-click.
void CChannelDlg::SelectCatalogueLeaf(QTreeWidgetItem* item)
{
    if (m_tabs->currentIndex() != 0)
        m_tabs->setCurrentIndex(0);
    // Every ancestor is expanded so the leaf can be seen before the tree scrolls to it.
    for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
        parent->setExpanded(true);
    // In single selection, making the item current also selects it. That fires OnTreeSelChanged,
    // so the description and the play button follow.
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}

void CChannelDlg::SelectFavoriteRow(int row)
{
    if (m_tabs->currentIndex() != 1)
        m_tabs->setCurrentIndex(1);
    m_favList->SelectRow(row);
}

void CChannelDlg::keyPressEvent(QKeyEvent* event)
{
    // The window's keys act on what its controls leave alone: the tree and
    // the list keep their arrows and letters.
    if (const KeyBinding* key = FindKey(KeyWindow::Channels, event->keyCombination())) {
        // A bound key is consumed; any other key goes on to the base class.
        Guarded([this, key] { OnKey(*key); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void CChannelDlg::OnKey(const KeyBinding& key)
{
    switch (key.action) {
    case KeyAction::PutAway:
        hide();
        return;
    case KeyAction::CheckStreams:
        if (m_wiring.checkStreams)
            m_wiring.checkStreams();
        return;
    case KeyAction::RemovePlaylist:
        RemoveSelectedPlaylist();
        return;
    // Keys bound in the channel table for other purposes are ignored here.
    default:
        // The main window's keys.
        return;
    }
}

void CChannelDlg::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag is accepted only when a handler is wired and the drop carries something that
    // DroppedThings recognises.
    if (m_wiring.openThing && !DroppedThings(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CChannelDlg::dropEvent(QDropEvent* event)
{
    if (!m_wiring.openThing)
        return;
    event->acceptProposedAction();
    // Each dropped thing goes to openThing in turn, each under its own Guarded call.
    for (const QString& thing : DroppedThings(*event->mimeData()))
        Guarded([this, &thing] { m_wiring.openThing(thing); });
}

void CChannelDlg::closeEvent(QCloseEvent* event)
{
    // The close box only hides the window; the program ends with the main window.
    event->ignore();
    hide();
}

void CChannelDlg::OnDestroy()
{
    // The rectangle is taken now, while the window can still be measured, and the player is let
    // go.
    m_wiring.player = nullptr;
    m_rcWindow = OuterRect(*this);
    m_destroyed = true;
}

WindowRect CChannelDlg::windowRect() const
{
    // After OnDestroy, the rectangle saved then is returned instead of measuring the window.
    return m_destroyed ? m_rcWindow : OuterRect(*this);
}

}  // namespace vantelo
