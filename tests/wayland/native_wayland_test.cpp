// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows and its real player as a native Wayland client, where
// no window can be placed by the program: run under Weston's headless
// compositor by tests/support/under_weston.py. Both windows must appear, a
// channel must play into the picture, and closing must save.

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QWindow>

#include "core/app/settings_store.h"
#include "core/catalogue/channel_code.h"
#include "player/mpv_player.h"
#include "player/mpv_video_surface.h"
#include "support/main_window_fixture.h"
#include "support/stream_server.h"

namespace vantelo {
namespace {

MpvVideoSurface* PictureSurface()
{
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (auto* surface = qobject_cast<MpvVideoSurface*>(window))
            return surface;
    }
    return nullptr;
}

}  // namespace

class NativeWaylandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bothWindowsAppearAChannelPlaysAndCloseSaves();
    void aWaylandRunStoredItsPlacesAsTheFramesOffset();

private:
    test::StreamServer m_server;
};

void NativeWaylandTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY2(m_server.Start(QStringLiteral(VANTELO_TEST_STREAMS), QStringLiteral(VANTELO_TEST_CERTIFICATES)),
             "the local stream server did not start");
}

void NativeWaylandTest::bothWindowsAppearAChannelPlaysAndCloseSaves()
{
    test::MainWindowFixture fixture;
    MainWindowServices services = fixture.Services();
    services.createPlayer = [](QWidget* parent) -> std::unique_ptr<PlayerControl> {
        return MpvPlayer::Create({}, parent);
    };
    auto window = std::make_unique<CLuvaneDlg>(std::move(services));
    QVERIFY(window->OnInitDialog());
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), 20000));
    QVERIFY(QTest::qWaitForWindowExposed(window->channelWindow(), 20000));

    window->channelWindow()->PlayChannel(MakeChannelCode(1, 0));
    auto* player = static_cast<MpvPlayer*>(window->player());
    QTRY_COMPARE_WITH_TIMEOUT(player->status().state, StreamState::Playing, 20000);
    MpvVideoSurface* surface = PictureSurface();
    QVERIFY2(surface, "the picture has no window of its own");
    QSignalSpy pictures(surface, &MpvVideoSurface::frameSwapped);
    QTRY_VERIFY2_WITH_TIMEOUT(pictures.count() >= 10, "the picture does not move", 20000);

    window->close();
    QVERIFY(QFile::exists(fixture.appData() + QStringLiteral("/Settings.xml")));
    QVERIFY(QFile::exists(fixture.appData() + QStringLiteral("/Favorites.xml")));
}

// The compositor never tells where a window is: a run saved both places as
// the frame's offset (-3,-30), and the next X11 start put the main window's
// title bar off the screen. The positions stored stay, and the sizes come back
// as they went in. On the way: the channel window is the main window's child
// toplevel, and its tabs show their whole texts at the first start's size,
// which the frame drawn around it once made too narrow.
void NativeWaylandTest::aWaylandRunStoredItsPlacesAsTheFramesOffset()
{
    test::MainWindowFixture fixture;
    SettingsRecord stored;
    stored.mainWindowPos = {400, 200, 600, 450};
    stored.channelWindowPos = {30, 40, 219, 484};
    QVERIFY(fixture.StoreSettings(stored));
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), 20000));
    QVERIFY(QTest::qWaitForWindowExposed(window->channelWindow(), 20000));
    QCOMPARE(window->channelWindow()->windowHandle()->transientParent(), window->windowHandle());
    auto* tabs = window->channelWindow()->findChild<QTabBar*>(QStringLiteral("tabs"));
    QVERIFY2(tabs->sizeHint().width() <= tabs->width(),
             qPrintable(QStringLiteral("the tabs need %1 pixels, have %2").arg(tabs->sizeHint().width()).arg(tabs->width())));

    window->close();
    SettingsRecord saved;
    QVERIFY(LoadSettings(fixture.appData() + QStringLiteral("/Settings.xml"), saved));
    QCOMPARE(saved.mainWindowPos, stored.mainWindowPos);
    QCOMPARE(saved.channelWindowPos, stored.channelWindowPos);
}

}  // namespace vantelo

QTEST_MAIN(vantelo::NativeWaylandTest)
#include "native_wayland_test.moc"
