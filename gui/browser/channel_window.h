// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include <QHash>

#include <QIcon>
#include <QWidget>

#include "core/app/key_table.h"
#include "core/app/settings_record.h"
#include "core/browser/channel_surfing.h"
#include "core/browser/channel_window_layout.h"
#include "core/browser/channel_zapping.h"
#include "core/browser/favorites_lists.h"
#include "core/catalogue/address_table.h"
#include "core/catalogue/channel_lists.h"
#include "core/lang/language_texts.h"
#include "core/lang/own_channels_section.h"
#include "core/platform/prompter.h"
#include "core/playlists/own_channels.h"
#include "core/probe/stream_check_results.h"
#include "gui/browser/channel_pictures.h"
#include "gui/browser/favorites_view.h"
#include "gui/browser/stream_check_marks.h"
#include "player/player_control.h"
#include "player/stream_request_headers.h"

class QPlainTextEdit;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantelo {

// Commands of the channel window's buttons.
inline constexpr int ID_CHANNEL_PLAY = 125;
inline constexpr int ID_FAVORITE_ADD = 126;
inline constexpr int ID_FAVORITE_REMOVE = 127;
inline constexpr int ID_FAVORITE_UP = 128;
inline constexpr int ID_FAVORITE_DOWN = 129;

// What the channel window shares with the main window. It owns none of it and
// only reads it, except the favourites, which its commands edit.
struct ChannelWindowWiring {
    const LanguageTexts* langTexts = nullptr;
    const ChannelLists* channelNames = nullptr;
    const ChannelLists* channelDescriptions = nullptr;
    FavoritesLists* favorites = nullptr;
    std::function<void(const QString&)> setMainTitle;  // the main window's title
    PlayerControl* player = nullptr;
    // Told the address of each channel selected, empty when none is, so that
    // the player can get it ready before it is played. May be empty.
    std::function<void(const QString&, const StreamRequestHeaders&)> prepareChannel;
    Prompter* prompter = nullptr;  // reports a language pack that lacks texts
    const AddressTable* addressTable = nullptr;  // the built-in one unless a test says otherwise
    QString channelIconsFile;      // icons.rcc; missing: no channel icons
    // What the last check of the streams found; nullptr shows every channel alike.
    const StreamCheckResults* streamCheck = nullptr;
    std::function<void()> checkStreams;  // F5: check the streams again now
    // The user's own playlists, shown under "My channels"; nullptr: none.
    const OwnChannels* ownChannels = nullptr;
    std::function<void(int)> removePlaylist;  // after the user has said yes
    std::function<void(const QString&)> openThing;  // a playlist or address dropped here
};

// The channel window: a catalogue tab with the channel tree and a favourites
// tab with the favourites list, a description box, and two small button bars.
// It stands beside the main window, which owns it; closing it only hides it.
class CChannelDlg final : public QWidget {
    Q_OBJECT
public:
    CChannelDlg(ChannelWindowWiring wiring, QWidget* owner);

    // Builds the controls, the tree and the favourites list from the texts.
    // A language pack that lacks a text raises InvalidArgumentError part-way.
    void OnInitDialog();
    void OnCommand(int id);
    // The tab shown: 0 the catalogue, 1 the favourites.
    int currentTab() const;
    void ShowTab(int index);
    // After a language switch: texts, layout, tree and favourites anew.
    void RefreshTexts();
    void PlayChannel(ChannelCode code);
    // A channel is selected (0: none is) in one of the lists or the search.
    void PrepareChannel(ChannelCode code);
    // Zapping: plays the channel after (step +1) or before (-1) the one
    // playing, in the list it was started from (its catalogue folder or the
    // favourites), wrapping; the selection follows, as if it had been played
    // from here. Nothing when no channel was played yet.
    void PlayNeighbour(int step);
    bool CanPlayNeighbour() const { return m_playedFrom != PlayedFrom::Nothing; }
    // Plays a catalogue channel as a double-click on its leaf would, after
    // selecting it: the search window's choice.
    void PlayFromCatalogue(ChannelCode code);
    // Whether the catalogue tree holds a channel of that code.
    bool HasChannel(ChannelCode code) const { return m_leaves.contains(code); }
    // The channel picture of an image index, for the desktop's media widget.
    QIcon ChannelIcon(int image) const;
    QPixmap ChannelArt(int image, int side) const { return m_pictures.LargePicture(image, side); }
    // The user's own playlists changed: the tree is built anew; with a
    // playlist's place, its folder is shown selected.
    void ShowOwnChannels(int selectPlaylist);
    // Asks, then removes the playlist whose folder is selected in the tree.
    void RemoveSelectedPlaylist();
    // After a check of the streams: marks the channels that did not answer,
    // and unmarks those that answer again.
    void ShowStreamCheck();
    // The window is going: remember where it stood, let go of the player.
    void OnDestroy();

    // Where the window stands, or stood when it went.
    WindowRect windowRect() const;
    ChannelCode currentCode() const { return m_nCurCode; }
    int currentIcon() const { return m_nCurIcon; }
    const QString& currentName() const { return m_strCurName; }
    int playBarWidth() const { return m_nPlayBarWidth; }
    int favoritesBarWidth() const { return m_nFavBarWidth; }

signals:
    // A channel has been handed to the player, from any list or the search.
    void channelPlayed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const QString& Text(int entry) const;
    QString DescriptionOf(ChannelCode code) const;
    // Marks the channels the last check found not answering, in both views.
    void MarkRows();
    void Guarded(const std::function<void()>& handler);
    // Enter and Esc put the window away; F5 checks the streams again.
    void OnKey(const KeyBinding& key);
    void SetupControls();
    // The play button's width with its caption and with its icon alone.
    void MeasurePlayButton();
    void NameFavoriteButton(int index);
    ToolbarWidths MeasuredToolbarWidths() const;
    void BuildCatalogueTree();
    void AddChannelLeaf(ChannelCode code, const QString& name, QTreeWidgetItem* parent);
    // "My channels" as the tree's last folder, once the user opened a playlist.
    void AddOwnFolders();
    QString OwnWords(OwnChannelsText which) const;
    QString OwnDescriptionOf(ChannelCode code) const;
    QString PlaylistToolTip(const OwnPlaylist& playlist) const;
    // What the check found in a folder, and for a playlist's folder what is
    // known of the playlist first.
    void NoteFolderRow(QTreeWidgetItem& folder) const;
    // The channel step rows after code in the same tree folder, wrapping; 0: none.
    ChannelCode NeighbourInFolder(ChannelCode code, int step) const;
    // What zapping by step from the channel playing plays: its code (0: none),
    // and for a channel played from the favourites its row (-1 otherwise).
    ChannelCode NeighbourCode(int step) const;
    int NeighbourRow(int step) const;
    PassOver ZappingPassesOver() const;
    void OnTreeContextMenu(const QPoint& position);
    // The stream address of a catalogue or own channel; empty when none.
    QString AddressOf(ChannelCode code) const;
    const FoundAddress* FoundAddressOf(ChannelCode code) const;
    // What an own channel's playlist asks to be sent with its requests.
    StreamRequestHeaders HeadersOf(ChannelCode code) const;
    void RememberOwnChannelPlayed(ChannelCode code);
    void FillFavoritesList();
    void OnSize(int cx, int cy);
    void PlaceToolbars(int cx, int cy);
    void OnTabChanged();
    void OnTreeSelChanged();
    void OnTreeDblClk();
    void OnFavItemChanged();
    void OnFavDblClk(QTreeWidgetItem* item);
    void PlayFavoriteItem(QTreeWidgetItem* item);
    void SelectCatalogueLeaf(QTreeWidgetItem* item);
    void SelectFavoriteRow(int row);
    void AddFavorite();
    void RemoveFavorite();
    void MoveFavorite(int offset);
    void EnablePlay(bool enabled);
    void EnableFavoriteEditing(bool enabled);

    ChannelWindowWiring m_wiring;
    WindowRect m_rcWindow{};
    bool m_destroyed = false;
    ChannelPictures m_pictures;
    StreamCheckMarks m_marks;  // on the rows of both views
    bool m_controlsReady = false;
    int m_nPlayBarWidth = 0;
    int m_playIconOnlyWidth = 0;
    int m_nFavBarWidth = 0;
    ChannelCode m_nCurCode = 0;
    int m_nCurIcon = 0;
    QString m_strCurName;
    // Where the channel playing was started from, for zapping.
    enum class PlayedFrom { Nothing, Catalogue, Favorites };
    PlayedFrom m_playedFrom = PlayedFrom::Nothing;
    int m_playedRow = -1;  // in the favourites
    ChannelSurfing m_surfing;
    QHash<ChannelCode, QTreeWidgetItem*> m_leaves;  // of the tree as built now
    QTreeWidgetItem* m_ownFolder = nullptr;  // "My channels", while the tree has it
    // The own channel playing, by what outlives a change of the playlists.
    QString m_curOwnSource;
    int m_curOwnEntry = -1;

    QTreeWidget* m_tree = nullptr;
    FavoritesView* m_favList = nullptr;
    QTabBar* m_tabs = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QWidget* m_playBar = nullptr;
    QWidget* m_favBar = nullptr;
    QToolButton* m_playButton = nullptr;
    std::vector<QToolButton*> m_favButtons;  // add, remove, up, down
};

}  // namespace vantelo
