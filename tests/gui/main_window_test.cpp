// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform, with a recording player and
// prompter: start, options applied, failed starts, and the saves at close.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "core/app/settings_store.h"
#include "gui/app/product_config.h"
#include "support/language_folder.h"
#include "support/main_window_fixture.h"

namespace vantelo {

using test::MainWindowFixture;
using test::RecordingPlayer;

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartUsesDefaults();
    void storedOptionsReachThePlayer_data();
    void storedOptionsReachThePlayer();
    void storedPositionsAreAppliedUnchanged();
    void hugeStoredSizeFroze();
    void refusedFavoritesVanishedWithoutAWord();
    void failedStartsReportOnceAndWriteNothing_data();
    void failedStartsReportOnceAndWriteNothing();
    void closeSavesBothFilesAndCreatesTheFolder();
    void enterGoesFullScreenAndEscapeDoesNothing();
    void pictureFillsTheClientArea();
    void channelWindowWasMappedBeforeItsOwnerWasKnown();
    void channelWindowCoveredTheFullScreenPicture();

private:
    // Builds a window from the fixture's services with the given language folder. With
    // playerAvailable false, the player factory returns nullptr, which is how the no-player start
    // failure is produced. The window is only built here, and the caller still has to run
    // OnInitDialog to start it.
    std::unique_ptr<CLuvaneDlg> MakeWindow(const QString& languagesRoot = test::kShippedLanguages,
                                           bool playerAvailable = true);
    QString AppData() const { return m_fixture->appData(); }
    // QVERIFY returns from this helper, not from the calling test, when the store fails. The
    // failure is still recorded, but the test goes on to build its window.
    void WriteSettings(const SettingsRecord& record) { QVERIFY(m_fixture->StoreSettings(record)); }
    // The recording player this window holds: every call made on it is kept as text in its calls
    // list, which the tests compare against whole.
    RecordingPlayer* Player(CLuvaneDlg& window) { return MainWindowFixture::Player(window); }

    // Made anew in init and dropped in cleanup, so prompter messages, player calls and the
    // app-data folder belong to one test only.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

std::unique_ptr<CLuvaneDlg> MainWindowTest::MakeWindow(const QString& languagesRoot, bool playerAvailable)
{
    MainWindowServices services = m_fixture->Services(languagesRoot);
    if (!playerAvailable)
        services.createPlayer = [](QWidget*) -> std::unique_ptr<PlayerControl> { return nullptr; };
    return std::make_unique<CLuvaneDlg>(std::move(services));
}

void MainWindowTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
}

void MainWindowTest::cleanup()
{
    m_fixture.reset();
}

// With nothing stored, the window starts from a default SettingsRecord and asks the user nothing.
// It drives the player with mute off, volume 100, the mini controls and stretch-to-fit, places the
// frame at 298,161 with size 550 x 471, and leaves it not on top.
void MainWindowTest::firstStartUsesDefaults()
{
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    QVERIFY(m_fixture->prompter.messages.isEmpty());
    QCOMPARE(window->settings(), SettingsRecord());
    QCOMPARE(window->windowTitle(), QStringLiteral("Vantelo"));
    QCOMPARE(window->frameGeometry().topLeft(), QPoint(298, 161));
    QCOMPARE(window->frameGeometry().size(), QSize(550, 471));
    QCOMPARE(Player(*window)->calls, (QStringList{"SetEnableContextMenu false", "SetMute false", "SetVolume 100",
                                                 "SetUiMode mini", "SetStretchToFit true"}));
    QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
}

// Each row holds four stored integers and the exact player calls they must produce. A flag counts
// as set when it is non-zero, so -5 for originalSize turns stretch-to-fit off and 2 for
// hideControl hides the controls. Mute is judged by the low 16 bits only: 65536 is 0x10000, whose
// low 16 bits are zero, so mute stays off.
void MainWindowTest::storedOptionsReachThePlayer_data()
{
    QTest::addColumn<int>("muteSound");
    QTest::addColumn<int>("volumeSound");
    QTest::addColumn<int>("hideControl");
    QTest::addColumn<int>("originalSize");
    QTest::addColumn<QStringList>("expectedCalls");
    QTest::newRow("muted, quiet, controls hidden, original size")
        << -1 << 20 << 1 << 1
        << QStringList{"SetEnableContextMenu false", "SetMute true", "SetVolume 20", "SetUiMode none",
                       "SetStretchToFit false"};
    QTest::newRow("any non-zero flag counts as set") << 0 << 100 << 2 << -5
        << QStringList{"SetEnableContextMenu false", "SetMute false", "SetVolume 100", "SetUiMode none",
                       "SetStretchToFit false"};
    QTest::newRow("mute is the low 16 bits") << 65536 << 0 << 0 << 0
        << QStringList{"SetEnableContextMenu false", "SetMute false", "SetVolume 0", "SetUiMode mini",
                       "SetStretchToFit true"};
}

void MainWindowTest::storedOptionsReachThePlayer()
{
    QFETCH(int, muteSound);
    QFETCH(int, volumeSound);
    QFETCH(int, hideControl);
    QFETCH(int, originalSize);
    QFETCH(QStringList, expectedCalls);
    SettingsRecord stored;
    stored.muteSound = muteSound;
    stored.volumeSound = volumeSound;
    stored.hideControl = hideControl;
    stored.originalSize = originalSize;
    // Set in every row, so each run also checks that a stored alwaysOnTop of 1 gives the
    // stay-on-top hint.
    stored.alwaysOnTop = 1;
    WriteSettings(stored);

    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    QCOMPARE(Player(*window)->calls, expectedCalls);
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

// A stored frame far off every screen is applied as it is, with no moving back onto the desktop.
void MainWindowTest::storedPositionsAreAppliedUnchanged()
{
    SettingsRecord stored;
    stored.mainWindowPos = {-5000, 7000, 640, 360};
    WriteSettings(stored);
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    QCOMPARE(window->frameGeometry(), QRect(-5000, 7000, 640, 360));

    // Starting and closing without touching anything leaves the file as it was.
    QFile file(AppData() + QStringLiteral("/Settings.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are compared, not a parsed record, so even an equal but rewritten file would fail
    // the check.
    const QByteArray before = file.readAll();
    file.close();
    window->close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// A stored size of 100000 x 100000 once made the program paint a 32767 x
// 32767 window, growing by 200 MB a second and ignoring the close request.
void MainWindowTest::hugeStoredSizeFroze()
{
    SettingsRecord stored;
    stored.mainWindowPos = {40, 30, 100000, 100000};
    stored.channelWindowPos = {10, 10, 100000, 100000};
    WriteSettings(stored);
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    // The expected size is that of the primary screen's virtual desktop. A stored 100000 x 100000
    // is cut down to the desktop's width and height, while the stored corner 40,30 is kept.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(window->frameGeometry(), QRect(40, 30, desktop.width(), desktop.height()));
    // The channel window is cut down the same way, though only its size is compared here.
    QCOMPARE(window->channelWindow()->frameGeometry().size(), desktop.size());
    window->close();
    SettingsRecord saved;
    QVERIFY(LoadSettings(AppData() + QStringLiteral("/Settings.xml"), saved));
    // The cut-down size, not the stored 100000, is what the close writes back, so the next start
    // reads a size that fits.
    QCOMPARE(saved.mainWindowPos, (WindowRect{40, 30, desktop.width(), desktop.height()}));
}

// A favourites file the program refused at start was set aside at the close
// without a word, and the favourites seemed gone.
void MainWindowTest::refusedFavoritesVanishedWithoutAWord()
{
    // The folder is made by the test because the favourites file has to exist before the window
    // starts.
    QDir().mkpath(AppData());
    const QString path = AppData() + QStringLiteral("/Favorites.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The Channel element is never closed, so the file is not well-formed XML and the start
    // refuses it.
    file.write("<Favorites><Channel name=\"News\" id=\"65537\" icon=\"3\"></Favorites>");
    file.close();
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    // There is exactly one warning, at start, and it names both the file and the .unreadable name
    // it will be given.
    QCOMPARE(m_fixture->prompter.messages.size(), 1);
    QCOMPARE(m_fixture->prompter.messages[0].caption, QStringLiteral("Warning"));
    QCOMPARE(m_fixture->prompter.messages[0].text,
             QStringLiteral("The favourites in %1 cannot be read. The file will be kept as %1.unreadable, and the "
                            "list of favourites starts empty.")
                 .arg(path));
    window->close();
    // The file is set aside at the close, not at the start, and under the name the message gave.
    QVERIFY(QFile::exists(path + QStringLiteral(".unreadable")));

    // A link to a file that is no favourites file: the message names what
    // happens, and the file it leads to is left as it was.
    const QString userFile = m_fixture->appData() + QStringLiteral("/../notes.txt");
    // The refused file and its set-aside copy both go, so the second start finds only the link
    // under the favourites name.
    QVERIFY(QFile::remove(path) && QFile::remove(path + QStringLiteral(".unreadable")));
    QFile notes(userFile);
    // write returns the number of bytes written; "my notes\n" is 9 bytes, the size checked again
    // at the end.
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("my notes\n") == 9);
    notes.close();
    QVERIFY(QFile::link(userFile, path));
    // The first start's message is cleared, so the count below is that of the second start alone.
    m_fixture->prompter.messages.clear();
    auto again = MakeWindow();
    QVERIFY(again->OnInitDialog());
    QCOMPARE(m_fixture->prompter.messages.size(), 1);
    QCOMPARE(m_fixture->prompter.messages[0].text,
             QStringLiteral("The favourites in %1 cannot be read: it is a link to %2, which is not a favourites file "
                            "and is left as it is. The link will be kept as %1.unreadable, and the list of "
                            "favourites starts empty.")
                 .arg(path, QFileInfo(userFile).absoluteFilePath()));
    again->close();
    // The link itself is renamed and is still a link afterwards, while the notes file it points to
    // keeps its 9 bytes.
    QVERIFY(QFileInfo(path + QStringLiteral(".unreadable")).isSymLink());
    QCOMPARE(QFileInfo(userFile).size(), 9);
}

// Each row names one way the start fails and the prompter messages it must show, each as
// "caption|text". With no language pack a warning comes before the error, making two messages;
// without a player there is a single error.
void MainWindowTest::failedStartsReportOnceAndWriteNothing_data()
{
    QTest::addColumn<bool>("languagePacks");
    QTest::addColumn<bool>("playerAvailable");
    QTest::addColumn<QStringList>("expectedMessages");
    QTest::newRow("no language pack")
        << false << true
        << QStringList{"Warning|Cannot open English language file, will be used English.",
                       "Error|Cannot open language file. Please reinstall the program."};
    QTest::newRow("no player") << true << false
                               << QStringList{QStringLiteral("Error|Cannot open WMP control. Please contact us by e-mail "
                                                             VANTELO_SUPPORT_EMAIL ".")};
}

void MainWindowTest::failedStartsReportOnceAndWriteNothing()
{
    QFETCH(bool, languagePacks);
    QFETCH(bool, playerAvailable);
    QFETCH(QStringList, expectedMessages);
    const test::LanguageFolder noPacks;
    // The row's languagePacks flag picks between the shipped languages and the noPacks folder's
    // root.
    auto window = MakeWindow(languagePacks ? test::kShippedLanguages : noPacks.root(), playerAvailable);
    // OnInitDialog returns false for both failures.
    QVERIFY(!window->OnInitDialog());
    QStringList messages;
    for (const auto& message : m_fixture->prompter.messages)
        messages << message.caption + QLatin1Char('|') + message.text;
    QCOMPARE(messages, expectedMessages);
    // Whatever came before it, the last message shown carries the error icon.
    QCOMPARE(m_fixture->prompter.messages.last().icon, PromptIcon::Error);

    window->close();
    // A failed start writes nothing: even the close that follows does not create the app-data
    // folder.
    QVERIFY(!QDir(AppData()).exists());
}

void MainWindowTest::closeSavesBothFilesAndCreatesTheFolder()
{
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    // Volume and mute are changed on the player itself, so the close has to read them back from
    // the player rather than from the settings loaded at start.
    Player(*window)->SetVolume(42);
    Player(*window)->SetMute(true);
    // Records each emission of finished, so the check below can require exactly one for a single
    // close.
    QSignalSpy finished(window.get(), &CLuvaneDlg::finished);
    window->close();

    QCOMPARE(finished.count(), 1);
    QVERIFY(QFile::exists(AppData() + QStringLiteral("/Favorites.xml")));
    SettingsRecord saved;
    QVERIFY(LoadSettings(AppData() + QStringLiteral("/Settings.xml"), saved));
    QCOMPARE(saved.volumeSound, 42);
    // A set mute is stored as -1, the same value the first row of storedOptionsReachThePlayer
    // feeds in as muted.
    QCOMPARE(saved.muteSound, -1);
    // Close is the player's final call, so nothing reaches the player after it is closed.
    QCOMPARE(Player(*window)->calls.last(), QStringLiteral("Close"));
}

void MainWindowTest::enterGoesFullScreenAndEscapeDoesNothing()
{
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    // Keys reach the window's shortcuts while it is the active window.
    window->activateWindow();
    // QTRY_VERIFY processes events and polls until the window is active or its timeout runs out,
    // because activation need not happen at once.
    QTRY_VERIFY(window->isActiveWindow());
    // The start-up calls are dropped, so only what the keys cause is recorded.
    Player(*window)->calls.clear();
    // Escape must neither hide nor close the window, nor send anything to the player.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QVERIFY(Player(*window)->calls.isEmpty());
    // Both the main Return key and the keypad Enter go full screen, with one SetFullScreen each.
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Enter);
    QCOMPARE(Player(*window)->calls, (QStringList{"SetFullScreen true", "SetFullScreen true"}));
}

void MainWindowTest::pictureFillsTheClientArea()
{
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    // Layout sizes only settle once the window is exposed, so the check waits for that first.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Two sizes are tried, the second odd in both sides, so the picture has to follow each resize
    // and not just the first layout.
    for (const QSize size : {QSize(300, 200), QSize(801, 603)}) {
        window->resize(size);
        // The player widget catches up with a resize through events, hence the polling compare.
        QTRY_COMPARE(window->player()->widget()->size(), window->centralWidget()->size());
        // Mapping the widget's origin into window coordinates checks that it sits at the central
        // widget's corner, not only that the sizes match.
        QCOMPARE(window->player()->widget()->mapTo(window.get(), QPoint(0, 0)), window->centralWidget()->pos());
    }
}

// A window manager reads a window's owner when it maps it. The channel window
// was mapped before the main window, so its owner was not on the screen yet,
// and openbox took it for a window of its own that the main window may cover.
void MainWindowTest::channelWindowWasMappedBeforeItsOwnerWasKnown()
{
    // An application-wide event filter that acts on the first Show of the widget named
    // channelWindow. At that moment it records whether the parent is visible and whether the
    // native window's transient parent is the parent's own window.
    struct FirstShowWatch : QObject {
        bool shown = false;
        bool owned = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (event->type() == QEvent::Show && !shown && widget &&
                widget->objectName() == QStringLiteral("channelWindow")) {
                shown = true;
                const QWidget* owner = widget->parentWidget();
                // A widget with no native window yet has no handle, and that is counted as not
                // owned.
                const QWindow* named = widget->windowHandle() ? widget->windowHandle()->transientParent() : nullptr;
                owned = owner->isVisible() && named != nullptr && named == owner->windowHandle();
            }
            // Returning false lets every event go on to its receiver untouched.
            return false;
        }
    } watch;
    // Installed on qApp so that it sees the channel window's Show, and removed again before the
    // watch object on the stack goes away.
    qApp->installEventFilter(&watch);
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    qApp->removeEventFilter(&watch);
    QVERIFY(watch.shown);
    QVERIFY2(watch.owned, "the channel window was shown before its owner was set");
}

// Nothing of ours covers the full-screen picture; the channel window comes
// back where it was when full screen ends, and stays away if it was hidden.
void MainWindowTest::channelWindowCoveredTheFullScreenPicture()
{
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    QWidget* channels = window->channelWindow();
    // The channel window has to be on screen before its geometry means anything to compare.
    QVERIFY(QTest::qWaitForWindowExposed(channels));
    const QRect before = channels->geometry();

    window->showFullScreen();
    // Going full screen hides the channel window.
    QVERIFY(!channels->isVisible());
    window->showNormal();
    QVERIFY(channels->isVisible());
    // Back from full screen, the channel window returns to exactly the geometry it had before.
    QCOMPARE(channels->geometry(), before);

    // A channel window the user hid before full screen must stay hidden after showNormal.
    channels->hide();
    window->showFullScreen();
    window->showNormal();
    QVERIFY2(!channels->isVisible(), "a channel window the user had put away came back");
}

}  // namespace vantelo

// QTEST_MAIN supplies main and creates the application object that the widgets need. The moc
// include is needed because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(vantelo::MainWindowTest)
#include "main_window_test.moc"
