// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include <QMainWindow>

#include "core/app/channel_memory.h"
#include "core/app/key_table.h"
#include "core/app/menu_shape.h"
#include "core/app/options.h"
#include "core/app/settings_record.h"
#include "core/browser/favorites_lists.h"
#include "core/browser/own_favorites.h"
#include "core/catalogue/channel_lists.h"
#include "core/lang/language_pack.h"
#include "core/lang/language_texts.h"
#include "core/platform/prompter.h"
#include "core/platform/shell.h"
#include "core/probe/stream_check_results.h"
#include "gui/app/main_window_menus.h"
#include "gui/app/television.h"
#include "gui/browser/channel_window.h"
#include "gui/catalogue/own_playlists.h"
#include "gui/catalogue/stream_check_keeper.h"
#include "gui/lang/pack_locale.h"
#include "player/player_control.h"
#include "player/player_transport.h"
#include "player/stream_trust.h"

class QMenu;
class QMenuBar;

namespace vantelo {

// What the main window gets from outside, so that tests can put recorders in.
struct MainWindowServices {
    Prompter* prompter = nullptr;
    Shell* shell = nullptr;  // opens the mail program and payment pages
    // Creates the player inside the given parent; nullptr when it cannot.
    std::function<std::unique_ptr<PlayerControl>(QWidget* parent)> createPlayer;
    QString languagesRoot = kLanguagesFolder;
    QString appDataFolder;  // holds Settings.xml and Favorites.xml
    QString cacheFolder;    // the user's cache folder unless a test says otherwise
    const AddressTable* addressTable = nullptr;  // the built-in one unless a test says otherwise
    QString channelIconsFile;                    // icons.rcc beside the program unless a test says otherwise
    // Offer the desktop's media controls the player on the session bus; off in
    // window tests, which must not meet each other or the desktop there.
    bool publishOnSessionBus = false;
    StreamCheckLimits streamCheckLimits;  // how the catalogue's streams are checked
    CatalogueSources catalogueSources;    // where dead channels are looked up; none unless set
};

class ChannelOverlay;
class ChannelSearchWindow;
class FullScreenWatch;
class MediaPlayerBus;

// The main window: the picture fills it. It owns everything the program shares
// (settings, language texts, channel names, favourites, the player) for the
// whole run, loads it all at start and saves settings and favourites at close.
class CLuvaneDlg final : public QMainWindow {
    Q_OBJECT
public:
    explicit CLuvaneDlg(MainWindowServices services);
    ~CLuvaneDlg() override;

    // Loads everything and shows the window. False when the start failed (no
    // readable language pack, or no player); the user has been told, nothing
    // will be written, and the program should end.
    bool OnInitDialog();

    bool LoadSettings();
    bool SaveSettings();
    bool LoadFavorites();
    bool SaveFavorites();
    // Options.xml: the options of what the program adds to its windows.
    bool LoadOptions();
    bool SaveOptions();
    bool LoadLanguage();
    bool LoadChannels();

    // Saves and releases what the run produced; runs once, when the window closes.
    void OnDestroy();
    // Writes Settings.xml, Favorites.xml and Options.xml as they stand now.
    void SaveFiles();

    // Checks the catalogue's streams in the background, unless a check runs.
    void CheckStreams();
    const StreamCheckResults& streamCheck() const { return m_streamChecks->results(); }
    bool streamCheckRunning() const { return m_streamChecks && m_streamChecks->isRunning(); }

    // Shows the channel window again and gives it the keyboard focus.
    void ShowChannels();
    // A playlist file or address handed to the program (its command line, a
    // second start, a drop, the desktop's media controls): its channels join
    // "My channels"; a single stream plays at once, unnamed and not kept.
    void OpenThing(const QString& thing);
    const OwnChannels& ownChannels() const { return m_ownPlaylists->channels(); }
    // Brings both windows to the front, as when the program was started again.
    void BringToFront();

    // Carries out a command of the menus, the context menu or the keys.
    void OnCommand(int id);
    // Builds the menu bar and the context menu from the texts, with check
    // marks from the settings. A short section stops it at the missing text.
    void BuildMenus();
    // Switches every text to the language in the settings. Loads the new pack
    // first; when no pack can be read at all, says so and returns false with
    // the current texts kept.
    bool ReloadLanguage();

    QMenuBar* menuBarWidget() const { return m_menus.bar(); }
    QMenu* popup(int index) const { return m_menus.popup(index); }
    QMenu* contextMenu() const { return m_menus.contextMenu(); }

    const SettingsRecord& settings() const { return m_settings; }
    const LanguageTexts& languageTexts() const { return m_langTexts; }
    const ChannelLists& channelNames() const { return m_channelNames; }
    const ChannelLists& channelDescriptions() const { return m_channelDescriptions; }
    FavoritesLists& favorites() { return m_favorites; }
    PlayerControl* player() const { return m_player.get(); }
    CChannelDlg* channelWindow() const { return m_channelDlg; }
    bool controlCreated() const { return m_controlCreated; }
    Television* television() const { return m_television.get(); }
    ChannelSearchWindow* searchWindow() const { return m_television->searchWindow(); }
    ChannelOverlay* overlay() const { return m_television->overlay(); }
    FullScreenWatch* fullScreenWatch() const { return m_television->fullScreenWatch(); }
    StreamInfoPanel* streamInfoPanel() const { return m_television->streamInfoPanel(); }

signals:
    // The window has closed and saved: the program ends.
    void finished();
    // A check of the streams has ended and its results are shown and kept.
    void streamCheckShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString AppDataFile(const QString& name) const;
    bool CreatePlayer();
    void ApplyPlayerOptions();
    void PlaceMainWindow();
    void CreateChannelWindow();
    void OnOK();
    void Guarded(const std::function<void()>& handler);
    void DestroyMenus();
    bool MenuBarShown() const;
    // The main window's keys, from the key table.
    void InstallKeys();
    void OnKey(const KeyBinding& key);
    void ApplyAlwaysOnTop();
    void ApplyMenuBarVisibility();
    void OnLanguage();
    void OnAbout();
    void OnDonate();
    void ReportUnreadableFavorites();
    void ReportStartFailure(const QString& text);
    void CreateTelevision();
    void ShowChannelWindowFirstTime();
    void PublishOnSessionBus();
    void UpdateSessionBus();
    void CreateStreamCheckKeeper();
    void CreateOwnPlaylists();
    void PlayUnnamed(const QUrl& url);

    MainWindowServices m_services;
    QWidget* m_playerHost = nullptr;
    std::unique_ptr<PlayerControl> m_player;
    CChannelDlg* m_channelDlg = nullptr;  // a window of its own, owned by this one
    MainWindowMenus m_menus;
    LanguageTexts m_langTexts;
    PackLocale m_packLocale;
    ChannelLists m_channelNames;
    ChannelLists m_channelDescriptions;
    FavoritesLists m_favorites;
    PlayerTransport* m_transport = nullptr;  // none when the player offers no more than the control
    std::unique_ptr<Television> m_television;  // made once the player and the channel window are
    std::unique_ptr<MediaPlayerBus> m_mediaBus;  // none without a session bus
    std::unique_ptr<StreamCheckKeeper> m_streamChecks;
    StreamTrust m_trust{CurrentTrustStore()};  // for the playlists fetched by address
    std::unique_ptr<OwnPlaylists> m_ownPlaylists;
    OwnFavoriteKeys m_ownFavoriteKeys;  // the favourites among the own channels
    QHash<ChannelCode, QString> m_checkedOwnKeys;  // of checked own channels, while their codes change
    bool m_controlCreated = false;
    bool m_destroyed = false;
    SettingsRecord m_settings;
    Options m_options;
    // Own channels are remembered by their keys: their codes last one run.
    ChannelMemory m_channelMemory{
        m_options,
        [this](ChannelCode code) {
            return IsValidChannelCode(code) && m_channelDlg != nullptr && m_channelDlg->HasChannel(code);
        },
        {.keyOf = [this](ChannelCode code) { return m_ownPlaylists ? m_ownPlaylists->channels().KeyOf(code) : QString(); },
         .codeOf =
             [this](const QString& key) { return m_ownPlaylists ? m_ownPlaylists->channels().CodesByKey().value(key) : 0u; }}};
};

}  // namespace vantelo
