// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/vantelo_application.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QtGlobal>

#include "core/app/product_version.h"
#include "core/platform/app_data_folder.h"
#include "core/platform/runtime_folder.h"
#include "gui/app/main_window.h"
#include "gui/app/single_instance.h"
#include "gui/app/termination_signals.h"
#include "gui/app/things_to_open.h"
#include "gui/platform/color_scheme_palette.h"
#include "gui/platform/desktop_shell.h"
#include "gui/platform/message_box_prompter.h"
#include "player/heap_memory.h"
#include "player/mpv_player.h"

namespace vantelo {
namespace {

// Where an X server is reachable (DISPLAY, as XWayland gives every Wayland
// desktop), the program runs on X11: only there can the two windows be put
// where they stood last time. A native Wayland client only without one. A
// choice the user made in QT_QPA_PLATFORM is left alone.
void ChooseWindowSystem()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "wayland");
}

// Settings and favourites are saved by the time the event loop ends. Tearing
// the player down waits for the engine, which a stream could keep busy; it
// gets this long, then the process ends without it.
void EndProcessIfTeardownHangs(int status)
{
    constexpr auto kTeardownAllowance = std::chrono::seconds(5);
    std::thread([status, kTeardownAllowance] {
        std::this_thread::sleep_for(kTeardownAllowance);
        std::_Exit(status);
    }).detach();
}

// The folder the user started the program in, where relative paths on the
// command line are found. The installed launcher changes to the data folder
// before it starts the program, and says where it was started.
QString StartFolder()
{
    const QString launcherFolder = qEnvironmentVariable("VANTELO_START_FOLDER");
    return QDir::isAbsolutePath(launcherFolder) ? launcherFolder : QDir::currentPath();
}

}  // namespace

int RunVantelo(int& argc, char** argv, const AddressTable* addressTable, const CatalogueSources& catalogueSources)
{
    SetUpHeap();
    SettleRuntimeFolder();
    ChooseWindowSystem();
    QApplication application(argc, argv);
    // QApplication has just set the locale from the environment; libmpv refuses
    // to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Vantelo"));
    QApplication::setApplicationVersion(QStringLiteral(VANTELO_VERSION_SHORT));
    QApplication::setDesktopFileName(QStringLiteral("vantelo"));
    // The channel window may stay open; the program ends with the main window.
    QApplication::setQuitOnLastWindowClosed(false);

    // Asked now, answered while the windows are made: a dark desktop gets
    // dark windows, and a portal that is slow or absent delays nothing.
    ColorSchemePalette colorScheme(QDBusConnection::sessionBus());

    // A second start on the same configuration folder only brings the first
    // one's windows to the front and hands it what to open. One that cannot
    // tell whether another runs, or cannot reach it, says why rather than
    // ending without a word.
    QStringList thingsToOpen = ThingsToOpen(QCoreApplication::arguments().mid(1), StartFolder());
    MessageBoxPrompter prompter;
    SingleInstance instance(AppDataFolder());
    switch (instance.TakeClaim(thingsToOpen)) {
    case SingleInstance::Claim::Taken:
        break;
    case SingleInstance::Claim::RaisedOther:
        return 0;
    case SingleInstance::Claim::OtherUnreached:
    case SingleInstance::Claim::Failed:
        std::fprintf(stderr, "vantelo: %s\n", qPrintable(instance.failure()));
        prompter.ShowMessage(QStringLiteral("Error"), instance.failure(), PromptIcon::Error);
        return 1;
    }

    DesktopShell shell;
    MainWindowServices services;
    services.prompter = &prompter;
    services.shell = &shell;
    services.createPlayer = [](QWidget* parent) -> std::unique_ptr<PlayerControl> {
        return MpvPlayer::Create({}, parent);
    };
    services.addressTable = addressTable;
    services.catalogueSources = WithEnvironment(catalogueSources);
    services.publishOnSessionBus = true;
    CLuvaneDlg mainWindow(std::move(services));
    prompter.SetOwner(&mainWindow);
    QObject::connect(&mainWindow, &CLuvaneDlg::finished, &application, &QCoreApplication::quit);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &mainWindow, &CLuvaneDlg::BringToFront);
    // What later starts hand over while the windows are still being made
    // waits with this start's own things until they are made.
    bool windowsMade = false;
    QObject::connect(&instance, &SingleInstance::openRequested, &mainWindow, [&](const QString& thing) {
        if (windowsMade)
            mainWindow.OpenThing(thing);
        else
            thingsToOpen.append(thing);
    });
    // A logout, a shutdown or kill: saved as when the main window closes. One
    // that comes while the windows are being made, a box waiting for an
    // answer, closes the box and ends the program once they are made, saved.
    bool endAskedDuringStart = false;
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &mainWindow, [&] {
        if (windowsMade) {
            mainWindow.close();
            return;
        }
        endAskedDuringStart = true;
        prompter.DismissAll();
    });
    // The session manager asks before the session ends; it may still be cancelled.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &mainWindow, &CLuvaneDlg::SaveFiles);
    // A failed start has told the user why; the program just ends.
    if (!mainWindow.OnInitDialog())
        return 0;
    windowsMade = true;
    if (endAskedDuringStart) {
        mainWindow.close();
        EndProcessIfTeardownHangs(0);
        return 0;
    }
    for (const QString& thing : std::as_const(thingsToOpen))
        mainWindow.OpenThing(thing);
    const int status = QApplication::exec();
    EndProcessIfTeardownHangs(status);
    return status;
}

}  // namespace vantelo
