// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/app/settings_store.h"
#include "gui/app/main_window.h"
#include "support/language_folder.h"
#include "support/recording_player.h"
#include "support/recording_prompter.h"
#include "support/recording_shell.h"

namespace vantelo {
const AddressTable& TestAddressTable();
}

namespace vantelo::test {

// A main window as the program makes it, with recorders for the player, the
// messages and the shell, the test catalogue, and its files in a throw-away
// folder. A fixture per test gives each test fresh files:
//     MainWindowFixture fixture;
//     auto window = fixture.Make();
//     QVERIFY(window->OnInitDialog());
class MainWindowFixture {
public:
    // What the program finds through the standard folders (its cache, say)
    // is the test's own, never the user's.
    MainWindowFixture() { QStandardPaths::setTestModeEnabled(true); }

    // As on a first start, neither the configuration folder nor the program's
    // own folder in it exists until the program writes there.
    QString appData() const { return m_dir.path() + QStringLiteral("/config/Vantelo"); }

    QString cache() const { return m_dir.path() + QStringLiteral("/cache/Vantelo"); }

    // Settings.xml as an earlier run left it, for the next window to start with.
    bool StoreSettings(const SettingsRecord& record) const
    {
        return QDir().mkpath(appData()) && SaveSettings(appData() + QStringLiteral("/Settings.xml"), record);
    }

    std::unique_ptr<CLuvaneDlg> Make(const QString& languagesRoot = kShippedLanguages)
    {
        return std::make_unique<CLuvaneDlg>(Services(languagesRoot));
    }

    // What Make() gives the window; a test may swap a part before making it.
    MainWindowServices Services(const QString& languagesRoot = kShippedLanguages)
    {
        MainWindowServices services;
        services.prompter = &prompter;
        services.shell = &shell;
        services.languagesRoot = languagesRoot;
        services.appDataFolder = appData();
        services.cacheFolder = cache();
        services.addressTable = &TestAddressTable();
        services.channelIconsFile = QStringLiteral(VANTELO_BINARY_DIR "/icons.rcc");
        services.createPlayer = [](QWidget* parent) -> std::unique_ptr<PlayerControl> {
            return std::make_unique<RecordingPlayer>(parent);
        };
        return services;
    }

    static RecordingPlayer* Player(const CLuvaneDlg& window) { return static_cast<RecordingPlayer*>(window.player()); }

    RecordingPrompter prompter;
    RecordingShell shell;

private:
    QTemporaryDir m_dir;
};

}  // namespace vantelo::test
