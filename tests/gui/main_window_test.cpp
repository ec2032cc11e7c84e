// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform, with a recording player and
// prompter: start, options applied, failed starts, and the saves at close.

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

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

private:
    std::unique_ptr<CLuvaneDlg> MakeWindow(const QString& languagesRoot = test::kShippedLanguages,
                                           bool playerAvailable = true);
    QString AppData() const { return m_fixture->appData(); }
    void WriteSettings(const SettingsRecord& record) { QVERIFY(m_fixture->StoreSettings(record)); }
    RecordingPlayer* Player(CLuvaneDlg& window) { return MainWindowFixture::Player(window); }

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
    stored.alwaysOnTop = 1;
    WriteSettings(stored);

    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    QCOMPARE(Player(*window)->calls, expectedCalls);
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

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
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QCOMPARE(window->frameGeometry(), QRect(40, 30, desktop.width(), desktop.height()));
    QCOMPARE(window->channelWindow()->frameGeometry().size(), desktop.size());
    window->close();
    SettingsRecord saved;
    QVERIFY(LoadSettings(AppData() + QStringLiteral("/Settings.xml"), saved));
    QCOMPARE(saved.mainWindowPos, (WindowRect{40, 30, desktop.width(), desktop.height()}));
}

// A favourites file the program refused at start was set aside at the close
// without a word, and the favourites seemed gone.
void MainWindowTest::refusedFavoritesVanishedWithoutAWord()
{
    QDir().mkpath(AppData());
    const QString path = AppData() + QStringLiteral("/Favorites.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<Favorites><Channel name=\"News\" id=\"65537\" icon=\"3\"></Favorites>");
    file.close();
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    QCOMPARE(m_fixture->prompter.messages.size(), 1);
    QCOMPARE(m_fixture->prompter.messages[0].caption, QStringLiteral("Warning"));
    QCOMPARE(m_fixture->prompter.messages[0].text,
             QStringLiteral("The favourites in %1 cannot be read. The file will be kept as %1.unreadable, and the "
                            "list of favourites starts empty.")
                 .arg(path));
    window->close();
    QVERIFY(QFile::exists(path + QStringLiteral(".unreadable")));
}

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
    auto window = MakeWindow(languagePacks ? test::kShippedLanguages : noPacks.root(), playerAvailable);
    QVERIFY(!window->OnInitDialog());
    QStringList messages;
    for (const auto& message : m_fixture->prompter.messages)
        messages << message.caption + QLatin1Char('|') + message.text;
    QCOMPARE(messages, expectedMessages);
    QCOMPARE(m_fixture->prompter.messages.last().icon, PromptIcon::Error);

    window->close();
    QVERIFY(!QDir(AppData()).exists());
}

void MainWindowTest::closeSavesBothFilesAndCreatesTheFolder()
{
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    Player(*window)->SetVolume(42);
    Player(*window)->SetMute(true);
    QSignalSpy finished(window.get(), &CLuvaneDlg::finished);
    window->close();

    QCOMPARE(finished.count(), 1);
    QVERIFY(QFile::exists(AppData() + QStringLiteral("/Favorites.xml")));
    SettingsRecord saved;
    QVERIFY(LoadSettings(AppData() + QStringLiteral("/Settings.xml"), saved));
    QCOMPARE(saved.volumeSound, 42);
    QCOMPARE(saved.muteSound, -1);
    QCOMPARE(Player(*window)->calls.last(), QStringLiteral("Close"));
}

void MainWindowTest::enterGoesFullScreenAndEscapeDoesNothing()
{
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    // Keys reach the window's shortcuts while it is the active window.
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    Player(*window)->calls.clear();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QVERIFY(Player(*window)->calls.isEmpty());
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Enter);
    QCOMPARE(Player(*window)->calls, (QStringList{"SetFullScreen true", "SetFullScreen true"}));
}

void MainWindowTest::pictureFillsTheClientArea()
{
    auto window = MakeWindow();
    QVERIFY(window->OnInitDialog());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (const QSize size : {QSize(300, 200), QSize(801, 603)}) {
        window->resize(size);
        QTRY_COMPARE(window->player()->widget()->size(), window->centralWidget()->size());
        QCOMPARE(window->player()->widget()->mapTo(window.get(), QPoint(0, 0)), window->centralWidget()->pos());
    }
}

}  // namespace vantelo

QTEST_MAIN(vantelo::MainWindowTest)
#include "main_window_test.moc"
