// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own playlists in the channel window: their folders under "My
// channels", what is said of them, zapping within them, and their removal.

#include "gui/browser/channel_window.h"

#include <QLocale>
#include <QScopeGuard>
#include <QMenu>
#include <QTreeWidget>

#include "core/browser/catalogue_tree_shape.h"
#include "core/playlists/own_channel_code.h"
#include "core/playlists/playlist_problem_text.h"
#include "gui/browser/channel_items.h"

namespace vantelo {

QString CChannelDlg::OwnWords(OwnChannelsText which) const
{
    // Every own-channel text comes from the own-channels section of the language texts, so
    // langTexts must be set.
    return TextIn(m_wiring.langTexts->named(kOwnChannelsSection), which);
}

void CChannelDlg::AddOwnFolders()
{
    // Until the user opens a playlist, the tree is the catalogue alone.
    if (m_wiring.ownChannels == nullptr || m_wiring.ownChannels->empty())
        return;
    // The new top-level row is appended after the catalogue's folders; m_ownFolder remembers it so
    // ShowOwnChannels can delete it alone.
    auto* top = new QTreeWidgetItem(m_tree);
    m_ownFolder = top;
    top->setText(0, OwnWords(OwnChannelsText::MyChannels));
    top->setIcon(0, m_pictures.Picture(kMoreChannelsImage));
    top->setData(0, kImageRole, kMoreChannelsImage);
    // Code 0 marks a folder row: the check counts descend into it and NeighbourInFolder skips it.
    top->setData(0, kCodeRole, 0u);
    const std::vector<OwnPlaylist>& playlists = m_wiring.ownChannels->playlists();
    for (std::size_t p = 0; p < playlists.size(); ++p) {
        const OwnPlaylist& playlist = playlists[p];
        auto* folder = new QTreeWidgetItem(top);
        folder->setText(0, playlist.opened.title);
        folder->setIcon(0, m_pictures.Picture(kMoreChannelsImage));
        folder->setData(0, kImageRole, kMoreChannelsImage);
        folder->setData(0, kCodeRole, 0u);
        // The folder keeps its playlist's place p, which tooltips, the context menu and removal
        // read back through PlaylistOf.
        folder->setData(0, kPlaylistRole, static_cast<int>(p));
        // Groups become subfolders in the order they first appear.
        QHash<QString, QTreeWidgetItem*> groups;
        const std::vector<M3uEntry>& entries = playlist.content.entries;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            QTreeWidgetItem* parent = folder;
            if (!entries[e].group.isEmpty()) {
                // Indexing the hash inserts a null slot for a new group, which the reference lets
                // the new subfolder fill: for groups "News", "", "News", "Sport" the folder gets a
                // News subfolder, then the ungrouped leaf, then a Sport subfolder, and the third
                // entry joins News.
                QTreeWidgetItem*& group = groups[entries[e].group];
                if (group == nullptr) {
                    group = new QTreeWidgetItem(folder);
                    group->setText(0, entries[e].group);
                    group->setIcon(0, m_pictures.Picture(kMoreChannelsImage));
                    group->setData(0, kImageRole, kMoreChannelsImage);
                    group->setData(0, kCodeRole, 0u);
                }
                parent = group;
            }
            // The code is made from the playlist's place and the entry's index, so removing an
            // earlier playlist changes the codes of later ones.
            AddChannelLeaf(MakeOwnChannelCode(static_cast<int>(p), static_cast<int>(e)), entries[e].name, parent);
        }
        // Folders are noted only after every leaf is in, so their counts see all their channels.
        for (QTreeWidgetItem* group : std::as_const(groups))
            NoteFolderRow(*group);
        NoteFolderRow(*folder);
    }
}

void CChannelDlg::NoteFolderRow(QTreeWidgetItem& folder) const
{
    m_marks.NoteFolder(folder);
    // Folders without a playlist place, such as groups and "My channels", keep the check note
    // alone.
    const int place = PlaylistOf(&folder);
    if (place < 0 || m_wiring.ownChannels == nullptr)
        return;
    const std::vector<OwnPlaylist>& playlists = m_wiring.ownChannels->playlists();
    if (place >= static_cast<int>(playlists.size()))
        return;
    const QString checked = folder.toolTip(0);
    const QString known = PlaylistToolTip(playlists[static_cast<std::size_t>(place)]);
    // Known facts about the playlist come first, then a blank line and the check's count.
    folder.setToolTip(0, checked.isEmpty() ? known : known + QStringLiteral("\n\n") + checked);
}

QString CChannelDlg::PlaylistToolTip(const OwnPlaylist& playlist) const
{
    const QLocale locale;
    QStringList lines;
    // The count is formatted for the user's locale, and a file source is shown as a local path.
    lines << OwnWords(OwnChannelsText::Channels)
                 .replace(QStringLiteral("{count}"), locale.toString(static_cast<qlonglong>(playlist.content.entries.size())))
                 .replace(QStringLiteral("{source}"), QUrl(playlist.opened.source).toDisplayString(QUrl::PreferLocalFile));
    // Each further line appears only when it applies, so a playlist read whole and without
    // problems gets just the count line and, when known, its reading time.
    if (playlist.content.entriesLeftOut > 0)
        lines << OwnWords(OwnChannelsText::LeftOut).replace(QStringLiteral("{count}"),
                                                            locale.toString(playlist.content.entriesLeftOut));
    if (playlist.content.addressesRefused > 0)
        lines << OwnWords(OwnChannelsText::Refused).replace(QStringLiteral("{count}"),
                                                             locale.toString(playlist.content.addressesRefused));
    if (playlist.cut)
        lines << OwnWords(OwnChannelsText::Cut);
    if (playlist.problem != PlaylistProblem::None)
        lines << OwnWords(OwnChannelsText::NotReadNow)
                     .replace(QStringLiteral("{reason}"), ProblemText(m_wiring.langTexts->named(kOwnChannelsSection),
                                                                      playlist.problem));
    if (playlist.readAt.isValid())
        lines << OwnWords(OwnChannelsText::ReadOn)
                     .replace(QStringLiteral("{time}"),
                              locale.toString(playlist.readAt.toLocalTime(), QLocale::ShortFormat));
    return lines.join(QLatin1Char('\n'));
}

QString CChannelDlg::OwnDescriptionOf(ChannelCode code) const
{
    const OwnPlaylist* playlist = m_wiring.ownChannels != nullptr ? m_wiring.ownChannels->PlaylistOf(code) : nullptr;
    const M3uEntry* entry = m_wiring.ownChannels != nullptr ? m_wiring.ownChannels->Find(code) : nullptr;
    if (playlist == nullptr || entry == nullptr)
        return {};
    // Three lines: the name, the playlist's title with " · " and the group when there is one, and
    // the address, for example "News 24", "Home · News" and the address.
    QStringList lines{entry->name, playlist->opened.title};
    if (!entry->group.isEmpty())
        lines.last() += QStringLiteral(" · ") + entry->group;
    lines << QUrl(entry->address).toDisplayString(QUrl::PreferLocalFile);
    return lines.join(QLatin1Char('\n'));
}

ChannelCode CChannelDlg::NeighbourInFolder(ChannelCode code, int step) const
{
    QTreeWidgetItem* leaf = m_leaves.value(code);
    // A code with no leaf, or a leaf placed directly at the top, has no folder to zap in, so 0 is
    // returned.
    const QTreeWidgetItem* folder = leaf != nullptr ? leaf->parent() : nullptr;
    if (folder == nullptr)
        return 0;
    const int count = folder->childCount();
    const int at = folder->indexOfChild(leaf);
    for (int moved = 1; moved < count; ++moved) {
        // The double modulo keeps the row in range for a negative step: with 5 rows, at 0 and step
        // -1, (0 - 1) % 5 is -1, plus 5 is 4, so the last row follows.
        const int row = ((at + moved * step) % count + count) % count;
        // Folder rows are passed over; as moved stops before count, the channel itself is never
        // returned, and a folder holding no other channel gives 0.
        if (const ChannelCode next = CodeOf(folder->child(row)); next != 0)
            return next;
    }
    return 0;
}

void CChannelDlg::RememberOwnChannelPlayed(ChannelCode code)
{
    const OwnPlaylist* playlist = m_wiring.ownChannels != nullptr ? m_wiring.ownChannels->PlaylistOf(code) : nullptr;
    // The source and entry index are kept instead of the code, because they stay the same when
    // playlists are removed; any other channel clears them.
    m_curOwnSource = playlist != nullptr ? playlist->opened.source : QString();
    m_curOwnEntry = playlist != nullptr ? OwnEntryOf(code) : -1;
}

void CChannelDlg::ShowOwnChannels(int selectPlaylist)
{
    // Only their folder is built anew: what the user opened and selected in
    // the catalogue stays as it was.
    m_tree->setUpdatesEnabled(false);
    const auto drawAgain = qScopeGuard([this] { m_tree->setUpdatesEnabled(true); });
    // The expansion is read before the folder is deleted, so the rebuilt folder opens as far as
    // the old one did.
    const bool wasExpanded = m_ownFolder != nullptr && m_ownFolder->isExpanded();
    // Own leaves leave m_leaves before their items are deleted, so the hash holds no pointer to a
    // deleted row.
    for (auto leaf = m_leaves.begin(); leaf != m_leaves.end();)
        leaf = IsOwnChannelCode(leaf.key()) ? m_leaves.erase(leaf) : std::next(leaf);
    delete m_ownFolder;
    m_ownFolder = nullptr;
    AddOwnFolders();
    if (m_ownFolder != nullptr)
        m_ownFolder->setExpanded(wasExpanded);
    // The favourites among them have new codes too.
    FillFavoritesList();
    // Codes follow the playlists' places, which a removal changes: the own
    // channel playing gets its new code, or zapping forgets it with its list.
    if (IsOwnChannelCode(m_nCurCode)) {
        // Playing entry 3 of the playlist at place 2, removing place 0 gives place 1 and a new
        // code made from 1 and 3; removing its own playlist gives -1 and code 0, so zapping
        // forgets it.
        const int place = m_wiring.ownChannels->IndexOf(m_curOwnSource);
        const ChannelCode code = place >= 0 ? MakeOwnChannelCode(place, m_curOwnEntry) : 0;
        if (m_leaves.contains(code)) {
            m_nCurCode = code;
        } else {
            m_nCurCode = 0;
            m_playedFrom = PlayedFrom::Nothing;
        }
    }
    if (selectPlaylist < 0 || m_ownFolder == nullptr)
        return;
    QTreeWidgetItem* top = m_ownFolder;
    // selectPlaylist is the playlist's place, which is also its folder's row under "My channels",
    // as folders are added in playlist order.
    QTreeWidgetItem* folder = top->child(selectPlaylist);
    if (folder == nullptr)
        return;
    // The folder is shown on the catalogue tab, so that tab is brought forward.
    if (m_tabs->currentIndex() != 0)
        m_tabs->setCurrentIndex(0);
    top->setExpanded(true);
    folder->setExpanded(true);
    m_tree->setCurrentItem(folder);
    m_tree->scrollToItem(folder);
}

void CChannelDlg::OnTreeContextMenu(const QPoint& position)
{
    QTreeWidgetItem* item = m_tree->itemAt(position);
    // Only rows that carry a playlist place open the menu.
    if (PlaylistOf(item) < 0)
        return;
    // The row clicked is made current first, so that the row RemoveSelectedPlaylist looks for is
    // that one.
    m_tree->setCurrentItem(item);
    QMenu menu(this);
    QAction* remove = menu.addAction(OwnWords(OwnChannelsText::Remove));
    // The Delete key is shown beside the entry as a hint.
    remove->setShortcut(QKeySequence::Delete);
    if (menu.exec(m_tree->viewport()->mapToGlobal(position)) == remove)
        RemoveSelectedPlaylist();
}

void CChannelDlg::RemoveSelectedPlaylist()
{
    // Nothing happens on the favourites tab, or without a removal callback or a prompter to ask
    // with.
    if (m_tabs->currentIndex() != 0 || !m_wiring.removePlaylist || m_wiring.prompter == nullptr)
        return;
    QTreeWidgetItem* folder = m_tree->selectedItems().value(0);
    const int place = PlaylistOf(folder);
    if (place < 0)
        return;
    const QString question =
        OwnWords(OwnChannelsText::RemoveQuestion).replace(QStringLiteral("{title}"), folder->text(0));
    // The playlist's place goes to the callback only when the user answers yes.
    if (m_wiring.prompter->Ask(OwnWords(OwnChannelsText::RemoveTitle), question))
        m_wiring.removePlaylist(place);
}

}  // namespace vantelo
