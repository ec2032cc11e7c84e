// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/main_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWindow>

#include "core/app/option_declarations.h"
#include "core/app/options_store.h"
#include "core/app/settings_store.h"
#include "core/browser/favorites_store.h"
#include "core/catalogue/load_channels.h"
#include "core/lang/load_language.h"
#include "core/lang/own_channels_section.h"
#include "core/playlists/playlist_problem_text.h"
#include "core/lang/player_section.h"
#include "core/playlists/own_channel_code.h"
#include "core/probe/own_channel_targets.h"
#include "core/platform/app_data_folder.h"
#include "core/platform/atomic_file.h"
#include "core/platform/event_guard.h"
#include "gui/app/product_config.h"
#include "gui/app/window_placement.h"
#include "gui/platform/dropped_things.h"
#include "gui/platform/key_shortcuts.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/donate_dialog.h"
#include "gui/lang/language_dialog.h"
#include "player/media_player_bus.h"

namespace vantelo {

namespace {

const QString kLanguageErrorText = QStringLiteral("Cannot open language file. Please reinstall the program.");

}  // namespace

CLuvaneDlg::CLuvaneDlg(MainWindowServices services) : m_services(std::move(services))
{
    if (m_services.appDataFolder.isEmpty())
        m_services.appDataFolder = AppDataFolder();
    setWindowTitle(kProductName);
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/128.svg")));
    // Playlists and addresses dropped anywhere on the picture.
    setAcceptDrops(true);
    m_playerHost = new QWidget(this);
    m_playerHost->setObjectName(QStringLiteral("playerHost"));
    auto* layout = new QVBoxLayout(m_playerHost);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_playerHost);
}

CLuvaneDlg::~CLuvaneDlg()
{
    // The television goes before the player it listens to.
    m_television.reset();
}

QString CLuvaneDlg::AppDataFile(const QString& name) const
{
    return m_services.appDataFolder + QLatin1Char('/') + name;
}

bool CLuvaneDlg::OnInitDialog()
{
    if (!LoadSettings())
        m_settings = SettingsRecord();
    if (!LoadFavorites())
        ReportUnreadableFavorites();
    // Like the settings: one that cannot be read gives the defaults, and is
    // kept aside at the first save.
    if (!LoadOptions())
        m_options = Options();
    CreateStreamCheckKeeper();
    CreateOwnPlaylists();
    InstallKeys();
    m_controlCreated = false;
    if (!LoadLanguage() || !LoadChannels()) {
        ReportStartFailure(kLanguageErrorText);
        return false;
    }
    if (!CreatePlayer()) {
        ReportStartFailure(QStringLiteral("Cannot open WMP control. Please contact us by e-mail ") +
                           QStringLiteral(VANTELO_SUPPORT_EMAIL) + QLatin1Char('.'));
        return false;
    }
    m_controlCreated = true;
    ApplyPlayerOptions();
    m_player->SetTexts(m_langTexts.named(kPlayerSection));
    // A pack whose menu sections fall short is reported once; the menus keep
    // the items built so far and the start goes on, so the program stays usable.
    Guarded([this] { BuildMenus(); });
    PlaceMainWindow();
    if (m_settings.alwaysOnTop != 0)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    CreateChannelWindow();
    CreateTelevision();
    show();
    // The frame's thickness is known only once the window is shown; place it
    // again so that its outer rectangle is the stored one.
    PlaceMainWindow();
    ShowChannelWindowFirstTime();
    m_streamChecks->CheckIfStale();
    return true;
}

void CLuvaneDlg::CreateStreamCheckKeeper()
{
    const AddressTable& table =
        m_services.addressTable != nullptr ? *m_services.addressTable : CatalogueAddressTable();
    m_streamChecks = std::make_unique<StreamCheckKeeper>(
        m_services.appDataFolder, table, [this] { return m_player && m_player->IsOpening(); },
        m_services.streamCheckLimits, m_services.catalogueSources);
    connect(m_streamChecks.get(), &StreamCheckKeeper::finished, this, [this] {
        Guarded([this] {
            if (m_channelDlg != nullptr)
                m_channelDlg->ShowStreamCheck();
            emit streamCheckShown();
        });
    });
    m_streamChecks->Load();
}

void CLuvaneDlg::CreateOwnPlaylists()
{
    QString cacheFolder = m_services.cacheFolder;
    if (cacheFolder.isEmpty())
        cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    m_ownPlaylists = std::make_unique<OwnPlaylists>(AppDataFile(kOpenedPlaylistsFileName), cacheFolder,
                                                    m_trust.SslConfiguration());
    // Codes of own channels follow the playlists' places: the favourites and
    // the check's outcomes among them are found again by their keys.
    connect(m_ownPlaylists.get(), &OwnPlaylists::aboutToChange, this, [this] {
        const OwnChannels& channels = m_ownPlaylists->channels();
        m_ownFavoriteKeys.Remember(m_favorites, channels);
        m_checkedOwnKeys.clear();
        for (const auto& [code, outcome] : m_streamChecks->results().outcomes) {
            if (IsOwnChannelCode(code))
                m_checkedOwnKeys.insert(code, channels.KeyOf(code));
        }
    });
    connect(m_ownPlaylists.get(), &OwnPlaylists::changed, this, [this](int index) {
        Guarded([this, index] {
            m_ownFavoriteKeys.Renew(m_favorites, m_ownPlaylists->channels());
            const QHash<QString, ChannelCode> byKey = m_ownPlaylists->channels().CodesByKey();
            m_streamChecks->MoveOwnOutcomes([&](ChannelCode code) { return byKey.value(m_checkedOwnKeys.value(code)); });
            if (m_channelDlg == nullptr)
                return;
            m_channelDlg->ShowOwnChannels(index);
            // The search finds them by their new codes.
            if (m_television)
                m_television->RefreshTexts();
            if (index >= 0)
                ShowChannels();
        });
    });
    connect(m_ownPlaylists.get(), &OwnPlaylists::streamToPlay, this,
            [this](const QUrl& url) { Guarded([this, url] { PlayUnnamed(url); }); });
    connect(m_ownPlaylists.get(), &OwnPlaylists::openFailed, this, [this](const QString& thing, PlaylistProblem problem) {
        const NamedTexts& texts = m_langTexts.named(kOwnChannelsSection);
        const QString shown = QUrl(thing).toDisplayString(QUrl::PreferLocalFile);
        m_services.prompter->ShowMessage(TextIn(texts, OwnChannelsText::OpenTitle),
                                         TextIn(texts, OwnChannelsText::CannotOpen)
                                             .replace(QStringLiteral("{source}"), shown.isEmpty() ? thing : shown)
                                             .replace(QStringLiteral("{reason}"), ProblemText(texts, problem)),
                                         PromptIcon::Warning);
    });
    m_ownPlaylists->LoadAtStart();
    m_streamChecks->SetOwnTargets([this] { return OwnChannelTargets(m_ownPlaylists->channels()); });
    // Their favourites take their places among those of Favorites.xml.
    m_ownFavoriteKeys.Merge(m_favorites, ParseOwnFavorites(m_options.Get(kOwnFavorites)), m_ownPlaylists->channels());
}

void CLuvaneDlg::OpenThing(const QString& thing)
{
    if (m_ownPlaylists)
        m_ownPlaylists->Open(thing);
}

void CLuvaneDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedThings(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CLuvaneDlg::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    for (const QString& thing : DroppedThings(*event->mimeData()))
        Guarded([this, &thing] { OpenThing(thing); });
}

void CLuvaneDlg::PlayUnnamed(const QUrl& url)
{
    if (!m_player)
        return;
    const QString name = QFileInfo(url.path()).fileName();
    setWindowTitle(kProductName + QStringLiteral(" - ") + (name.isEmpty() ? url.host() : name));
    m_player->SetUrl(url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded));
}

void CLuvaneDlg::CheckStreams()
{
    if (m_streamChecks)
        m_streamChecks->Check();
}

void CLuvaneDlg::ReportUnreadableFavorites()
{
    // A missing file is a first start; one that exists but was refused (a hand
    // edit gone wrong, a file too large) holds favourites the user will miss.
    const QString path = AppDataFile(QStringLiteral("Favorites.xml"));
    if (!QFileInfo::exists(path))
        return;
    const QString aside = UnreadableCopyPath(path, [](const QString& file) {
        FavoritesLists ignored;
        return vantelo::LoadFavorites(file, ignored);
    });
    // A link to something that is not a favourites file: that stays as it is,
    // and only the link is set aside.
    const QString text =
        aside == path + kUnreadableSuffix && QFileInfo(path).isSymLink()
            ? QStringLiteral("The favourites in %1 cannot be read: it is a link to %3, which is not a favourites file "
                             "and is left as it is. The link will be kept as %2, and the list of favourites starts "
                             "empty.")
                  .arg(path, aside, QFileInfo(path).symLinkTarget())
            : QStringLiteral("The favourites in %1 cannot be read. The file will be kept as %2, and the list of "
                             "favourites starts empty.")
                  .arg(path, aside);
    m_services.prompter->ShowMessage(QStringLiteral("Warning"), text, PromptIcon::Warning);
}

void CLuvaneDlg::ReportStartFailure(const QString& text)
{
    m_services.prompter->ShowMessage(QStringLiteral("Error"), text, PromptIcon::Error);
}

bool CLuvaneDlg::LoadSettings()
{
    return vantelo::LoadSettings(AppDataFile(QStringLiteral("Settings.xml")), m_settings);
}

bool CLuvaneDlg::SaveSettings()
{
    m_settings.mainWindowPos = RectToStore(OuterRect(*this), m_settings.mainWindowPos);
    if (m_channelDlg != nullptr)
        m_settings.channelWindowPos = RectToStore(m_channelDlg->windowRect(), m_settings.channelWindowPos);
    if (m_player) {
        m_settings.volumeSound = m_player->GetVolume();
        m_settings.muteSound = m_player->GetMute() ? -1 : 0;
    }
    return vantelo::SaveSettings(AppDataFile(QStringLiteral("Settings.xml")), m_settings);
}

bool CLuvaneDlg::LoadOptions()
{
    return vantelo::LoadOptions(AppDataFile(kOptionsFileName), m_options);
}

bool CLuvaneDlg::SaveOptions()
{
    if (m_channelDlg != nullptr) {
        m_options.Set(kChannelWindowTab, m_channelDlg->currentTab());
        m_channelMemory.RememberLastChannel(m_channelDlg->currentCode());
    }
    return vantelo::SaveOptions(AppDataFile(kOptionsFileName), m_options);
}

bool CLuvaneDlg::LoadFavorites()
{
    return vantelo::LoadFavorites(AppDataFile(QStringLiteral("Favorites.xml")), m_favorites);
}

bool CLuvaneDlg::SaveFavorites()
{
    // Favorites.xml keeps the catalogue's channels; the own ones go to Options.xml.
    return vantelo::SaveFavorites(AppDataFile(QStringLiteral("Favorites.xml")), CatalogueFavorites(m_favorites));
}

bool CLuvaneDlg::LoadLanguage()
{
    if (!vantelo::LoadLanguage(m_settings.language, m_langTexts, *m_services.prompter, m_services.languagesRoot))
        return false;
    m_packLocale.Apply(m_langTexts);
    return true;
}

bool CLuvaneDlg::LoadChannels()
{
    return vantelo::LoadChannels(m_settings.language, m_channelNames, m_channelDescriptions,
                                 m_services.languagesRoot);
}

bool CLuvaneDlg::CreatePlayer()
{
    m_player = m_services.createPlayer ? m_services.createPlayer(m_playerHost) : nullptr;
    if (!m_player)
        return false;
    m_playerHost->layout()->addWidget(m_player->widget());
    m_transport = dynamic_cast<PlayerTransport*>(m_player.get());
    return true;
}

void CLuvaneDlg::ApplyPlayerOptions()
{
    m_player->SetEnableContextMenu(false);
    // Stored as a 16-bit flag widened to 32 bits: muted is -1.
    m_player->SetMute((m_settings.muteSound & 0xFFFF) != 0);
    m_player->SetVolume(m_settings.volumeSound);
    m_player->SetUiMode(m_settings.hideControl != 0 ? QStringLiteral("none") : QStringLiteral("mini"));
    m_player->SetStretchToFit(m_settings.originalSize == 0);
}

void CLuvaneDlg::PlaceMainWindow()
{
    PlaceOuterRect(*this, m_settings.mainWindowPos);
}

void CLuvaneDlg::CreateChannelWindow()
{
    ChannelWindowWiring wiring;
    wiring.langTexts = &m_langTexts;
    wiring.channelNames = &m_channelNames;
    wiring.channelDescriptions = &m_channelDescriptions;
    wiring.favorites = &m_favorites;
    wiring.setMainTitle = [this](const QString& title) { setWindowTitle(title); };
    wiring.player = m_player.get();
    wiring.prepareChannel = [this](const QString& url, const StreamRequestHeaders& headers) {
        if (m_transport != nullptr)
            m_transport->PrepareUrlWithHeaders(url, headers);
    };
    wiring.prompter = m_services.prompter;
    wiring.addressTable = m_services.addressTable;
    wiring.channelIconsFile = m_services.channelIconsFile;
    wiring.streamCheck = &m_streamChecks->results();
    wiring.checkStreams = [this] { CheckStreams(); };
    wiring.ownChannels = &m_ownPlaylists->channels();
    wiring.removePlaylist = [this](int index) { m_ownPlaylists->Remove(index); };
    wiring.openThing = [this](const QString& thing) { OpenThing(thing); };
    m_channelDlg = new CChannelDlg(std::move(wiring), this);
    // A pack that lacks a text leaves the window as far as it got, and usable.
    RunGuarded(*m_services.prompter, [this] { m_channelDlg->OnInitDialog(); });
    // The view the user left it on comes back.
    m_channelDlg->ShowTab(m_options.Get(kChannelWindowTab));
}

void CLuvaneDlg::ShowChannelWindowFirstTime()
{
    // Owned from its first map, and mapped after its owner: a window manager
    // reads the owner when it maps a window, and one that names a window not
    // yet on the screen is taken for no owner at all (openbox then lets the
    // main window cover it). Owned, it stays above the main window with one
    // task-bar entry for both; on Wayland the owner is its toplevel's parent.
    PlaceOuterRect(*m_channelDlg, m_settings.channelWindowPos);
    m_channelDlg->createWinId();
    m_channelDlg->windowHandle()->setTransientParent(windowHandle());
    m_channelDlg->show();
    PlaceOuterRect(*m_channelDlg, m_settings.channelWindowPos);
    // The main window keeps the keys, as when it was shown last.
    activateWindow();
}

void CLuvaneDlg::CreateTelevision()
{
    TelevisionWiring wiring;
    wiring.window = this;
    wiring.pictureArea = m_playerHost;
    wiring.channels = m_channelDlg;
    wiring.player = m_player.get();
    wiring.transport = m_transport;
    wiring.texts = &m_langTexts;
    wiring.channelNames = &m_channelNames;
    wiring.ownChannels = &m_ownPlaylists->channels();
    wiring.streamCheck = &m_streamChecks->results();
    wiring.prompter = m_services.prompter;
    wiring.memory = &m_channelMemory;
    wiring.onChange = [this] { UpdateSessionBus(); };
    m_television = std::make_unique<Television>(std::move(wiring));
    connect(m_channelDlg, &CChannelDlg::channelPlayed, this, [this] { m_television->OnChannelPlayed(); });
    if (m_services.publishOnSessionBus)
        PublishOnSessionBus();
}

void CLuvaneDlg::ShowChannels()
{
    if (m_channelDlg == nullptr)
        return;
    m_channelDlg->show();
    m_channelDlg->raise();
    m_channelDlg->activateWindow();
    m_channelDlg->setFocus();
}

void CLuvaneDlg::BringToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (m_channelDlg != nullptr && m_channelDlg->isVisible())
        m_channelDlg->raise();
    raise();
    activateWindow();
}

void CLuvaneDlg::Guarded(const std::function<void()>& handler)
{
    RunGuarded(*m_services.prompter, handler);
}

void CLuvaneDlg::InstallKeys()
{
    InstallKeyShortcuts(*this, KeyWindow::Main, [this](const KeyBinding& key) { Guarded([this, &key] { OnKey(key); }); });
}

void CLuvaneDlg::OnKey(const KeyBinding& key)
{
    switch (key.action) {
    case KeyAction::Command:
        OnCommand(key.command);
        return;
    case KeyAction::NextChannel:
        m_television->PlayNeighbourChannel(+1);
        return;
    case KeyAction::PreviousChannel:
        m_television->PlayNeighbourChannel(-1);
        return;
    case KeyAction::VolumeUp:
        m_television->ChangeVolume(+5);
        return;
    case KeyAction::VolumeDown:
        m_television->ChangeVolume(-5);
        return;
    case KeyAction::TogglePause:
        m_television->TogglePaused();
        return;
    case KeyAction::Pause:
        m_television->SetPaused(true);
        return;
    case KeyAction::ToggleFullScreen:
        m_television->ToggleFullScreen();
        return;
    case KeyAction::LeaveFullScreen:
        m_television->LeaveFullScreen();
        return;
    case KeyAction::Find:
        m_television->OpenSearch();
        return;
    case KeyAction::StreamInformation:
        m_television->ToggleStreamInformation();
        return;
    case KeyAction::NextAudioTrack:
        m_television->NextAudioTrack();
        return;
    case KeyAction::CheckStreams:
    case KeyAction::PutAway:
    case KeyAction::RemovePlaylist:
        // The channel window's keys.
        return;
    }
}

void CLuvaneDlg::BuildMenus()
{
    m_menus.Build(*this, m_langTexts, m_settings, MenuBarShown(),
                  [this](int command) { Guarded([this, command] { OnCommand(command); }); });
}

void CLuvaneDlg::DestroyMenus() { m_menus.Destroy(*this); }

bool CLuvaneDlg::MenuBarShown() const
{
    // Hiding the bar gives its room to the picture; full screen hides it too.
    return m_settings.hideMenu == 0 && !isFullScreen();
}

void CLuvaneDlg::ApplyMenuBarVisibility() { m_menus.ShowBar(MenuBarShown()); }

void CLuvaneDlg::ApplyAlwaysOnTop()
{
    // Told to the window system on the existing native window: the widget's own
    // way re-creates a visible window, and the picture's native window inside
    // it would be lost with the old one, as would the focus.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, m_settings.alwaysOnTop != 0);
    overrideWindowFlags(flags);
    if (QWindow* native = windowHandle())
        native->setFlags(flags);
}

void CLuvaneDlg::OnCommand(int id)
{
    switch (id) {
    case IDOK:
    case ID_FULL_SCREEN:
        OnOK();
        break;
    case ID_SHOW_CHANNELS:
        ShowChannels();
        break;
    case ID_STOP:
    case ID_KEY_STOP:
        m_player->Stop();
        break;
    case ID_MUTE:
    case ID_KEY_MUTE:
        // Mute lives in the player and is read back from it when saving.
        m_player->SetMute(!m_player->GetMute());
        break;
    case ID_ORIGINAL_SIZE:
        m_menus.SetChecked(ID_ORIGINAL_SIZE, true);
        m_menus.SetChecked(ID_STRETCH_TO_FIT, false);
        m_settings.originalSize = 1;
        m_player->SetStretchToFit(false);
        break;
    case ID_STRETCH_TO_FIT:
        m_menus.SetChecked(ID_ORIGINAL_SIZE, false);
        m_menus.SetChecked(ID_STRETCH_TO_FIT, true);
        m_settings.originalSize = 0;
        m_player->SetStretchToFit(true);
        break;
    case ID_HIDE_MENU:
    case ID_KEY_HIDE_MENU:
        m_menus.SetChecked(ID_HIDE_MENU, m_settings.hideMenu == 0);
        m_settings.hideMenu = m_settings.hideMenu == 0 ? 1 : 0;
        ApplyMenuBarVisibility();
        break;
    case ID_HIDE_CONTROL:
    case ID_KEY_HIDE_CONTROL:
        m_menus.SetChecked(ID_HIDE_CONTROL, m_settings.hideControl == 0);
        m_player->SetUiMode(m_settings.hideControl != 0 ? QStringLiteral("mini") : QStringLiteral("none"));
        m_settings.hideControl = m_settings.hideControl == 0 ? 1 : 0;
        break;
    case ID_ALWAYS_ON_TOP:
    case ID_KEY_ALWAYS_ON_TOP:
        m_menus.SetChecked(ID_ALWAYS_ON_TOP, m_settings.alwaysOnTop == 0);
        m_settings.alwaysOnTop = m_settings.alwaysOnTop == 0 ? 1 : 0;
        ApplyAlwaysOnTop();
        break;
    case ID_LANGUAGE:
        OnLanguage();
        break;
    case ID_ABOUT:
        OnAbout();
        break;
    case ID_DONATE:
        OnDonate();
        break;
    case ID_HELP:
        // There is no help to show.
        break;
    default:
        break;
    }
}

void CLuvaneDlg::OnLanguage()
{
    CLanguageDlg dialog(m_langTexts, m_services.languagesRoot, this);
    dialog.setLanguage(m_settings.language);
    Guarded([&dialog] { dialog.OnInitDialog(); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString previous = m_settings.language;
    m_settings.language = dialog.language();
    if (!ReloadLanguage())
        m_settings.language = previous;
}

void CLuvaneDlg::OnAbout()
{
    CAboutDlg dialog(m_langTexts, *m_services.shell, *m_services.prompter, this);
    Guarded([&dialog] { dialog.OnInitDialog(); });
    dialog.exec();
}

void CLuvaneDlg::OnDonate()
{
    CDonateDlg dialog(m_langTexts, *m_services.shell, this);
    Guarded([&dialog] { dialog.OnInitDialog(); });
    dialog.exec();
}

void CLuvaneDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // At the point the request carries, from the mouse or the keyboard alike.
    if (QMenu* menu = m_menus.contextMenu())
        menu->popup(event->globalPos());
}

void CLuvaneDlg::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        ApplyMenuBarVisibility();
        if (m_television)
            m_television->OnFullScreenChanged(isFullScreen());
    }
}

void CLuvaneDlg::OnOK()
{
    if (m_player)
        m_player->SetFullScreen(true);
}

void CLuvaneDlg::keyPressEvent(QKeyEvent* event)
{
    // The table's keys arrive as shortcuts; a letter or digit it leaves free
    // starts looking for a channel with that letter.
    if (m_television && event->text().size() == 1 &&
        StartsTypeToFind(event->keyCombination(), event->text().front())) {
        m_television->OpenSearch(event->text());
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CLuvaneDlg::closeEvent(QCloseEvent* event)
{
    OnDestroy();
    event->accept();
    emit finished();
}

void CLuvaneDlg::OnDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (m_streamChecks)
        m_streamChecks->Abandon();
    if (m_channelDlg != nullptr) {
        m_channelDlg->OnDestroy();
        m_channelDlg->hide();
    }
    if (m_television)
        m_television->Withdraw();
    SaveFiles();
    if (m_player)
        m_player->Close();
}

void CLuvaneDlg::SaveFiles()
{
    // A start that failed writes nothing.
    if (!m_controlCreated)
        return;
    // Failures here are not the user's concern at exit; the saves keep the old
    // files whole when they cannot write.
    QDir().mkpath(m_services.appDataFolder);
    SaveSettings();
    RunGuarded(*m_services.prompter, [this] { SaveFavorites(); });
    if (m_ownPlaylists) {
        m_options.Set(kOwnFavorites,
                      OwnFavoritesText(m_ownFavoriteKeys.Stored(m_favorites, m_ownPlaylists->channels())));
    }
    SaveOptions();
}

}  // namespace vantelo
