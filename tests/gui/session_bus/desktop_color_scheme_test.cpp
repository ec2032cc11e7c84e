// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's colour scheme, read from a stand-in for the desktop portal on
// the session bus that dbus-run-session gives this test: the real windows
// (main window, channel window, About box) turn dark and light again as the
// desktop does, and stay in the style's palette when the portal is missing,
// fails or says something that is no scheme.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "core/probe/stream_check_store.h"
#include "gui/app/main_window.h"
#include "gui/browser/channel_window.h"
#include "gui/catalogue/stream_check_keeper.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/platform/color_scheme_palette.h"
#include "gui/platform/desktop_color_scheme.h"
#include "gui/platform/scheme_palettes.h"
#include "gui/platform/text_contrast.h"
#include "support/main_window_fixture.h"
#include "support/scoped_environment.h"

Q_DECLARE_METATYPE(vantelo::ColorScheme)

namespace vantelo {
namespace {

// Long enough for a loaded machine; met at once on an idle one.
constexpr int kBusWaitMs = 20000;

const ChannelCode kMissing = MakeChannelCode(4, 0);

// The portal stand-in of tests/support, driven through its standard input.
class FakePortal {
public:
    ~FakePortal()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }

    bool Start(uint value)
    {
        m_process.setProgram(QStringLiteral(SYSTEM_PYTHON3));
        m_process.setArguments({QStringLiteral(FAKE_PORTAL), QStringLiteral("--value"), QString::number(value)});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        return m_process.waitForStarted() && WaitForLine("READY");
    }

    // Waits until the stand-in has carried the command out.
    bool Command(const QByteArray& line)
    {
        m_process.write(line + '\n');
        return WaitForLine("DONE");
    }

    // How many Read calls the stand-in has received so far.
    int reads()
    {
        TakeLines();
        return static_cast<int>(m_lines.count("READ"));
    }

private:
    void TakeLines()
    {
        while (m_process.canReadLine())
            m_lines.append(m_process.readLine().trimmed());
    }

    bool WaitForLine(const QByteArray& wanted)
    {
        const QDeadlineTimer deadline(kBusWaitMs);
        for (;;) {
            TakeLines();
            const qsizetype at = m_lines.indexOf(wanted);
            if (at >= 0) {
                m_lines.remove(at);
                return true;
            }
            if (m_process.state() != QProcess::Running || deadline.hasExpired())
                return false;
            m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        }
    }

    QProcess m_process;
    QList<QByteArray> m_lines;
};

// What each window shows is what the palette says, for the roles its texts
// and backgrounds are drawn with.
bool Shows(const QWidget& widget, const QPalette& expected)
{
    const QPalette& shown = widget.palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                           QPalette::Button, QPalette::ButtonText, QPalette::Highlight, QPalette::Link}) {
        if (shown.color(QPalette::Active, role) != expected.color(QPalette::Active, role))
            return false;
    }
    return shown.color(QPalette::Disabled, QPalette::Text) == expected.color(QPalette::Disabled, QPalette::Text);
}

}  // namespace

class DesktopColorSchemeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void windowsFollowTheDesktop();
    void whatIsNoSchemeChangesNothing_data();
    void whatIsNoSchemeChangesNothing();
    void noPortalLeavesTheStylesPalette();
    void aSlowPortalHoldsNothingUp();
    // Last: its cases make the bus's variant type known to Qt, which the
    // reader has to do itself, or no signal of the portal ever reaches it.
    void settingValues_data();
    void settingValues();

private:
    QTreeWidgetItem* Leaf(const CLuvaneDlg& window, ChannelCode code) const;

    QPalette m_style;
};

void DesktopColorSchemeTest::initTestCase()
{
    qRegisterMetaType<ColorScheme>();
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    m_style = QApplication::palette();
}

void DesktopColorSchemeTest::cleanup()
{
    QApplication::setPalette(m_style);
}

QTreeWidgetItem* DesktopColorSchemeTest::Leaf(const CLuvaneDlg& window, ChannelCode code) const
{
    auto* tree = window.channelWindow()->findChild<QTreeWidget*>(QStringLiteral("catalogueTree"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == code)
            return *it;
    }
    return nullptr;
}

void DesktopColorSchemeTest::settingValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("scheme");  // -1: no scheme, else a ColorScheme
    const auto wrapped = [](const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); };
    const int light = int(ColorScheme::Light);
    const int dark = int(ColorScheme::Dark);
    QTest::newRow("no preference") << QVariant(0U) << light;
    QTest::newRow("prefers dark") << QVariant(1U) << dark;
    QTest::newRow("prefers light") << QVariant(2U) << light;
    QTest::newRow("a value of no scheme") << QVariant(3U) << -1;
    QTest::newRow("in a variant, as signalled") << wrapped(1U) << dark;
    QTest::newRow("in two variants, as read") << wrapped(wrapped(1U)) << dark;
    QTest::newRow("in three variants") << wrapped(wrapped(wrapped(1U))) << -1;
    QTest::newRow("a signed number") << wrapped(wrapped(1)) << -1;
    QTest::newRow("a text") << wrapped(wrapped(QStringLiteral("dark"))) << -1;
    QTest::newRow("a truth value") << wrapped(true) << -1;
    QTest::newRow("nothing") << QVariant() << -1;
}

void DesktopColorSchemeTest::settingValues()
{
    QFETCH(QVariant, value);
    QFETCH(int, scheme);
    const std::optional<ColorScheme> read = ColorSchemeOfSetting(value);
    QCOMPARE(read ? int(*read) : -1, scheme);
}

// No preference, dark, no preference, dark, light while the windows are open:
// each of them, the About box's link and the channel window's dimmed row of a
// channel that did not answer follow at once, and light is the program's look
// from before.
void DesktopColorSchemeTest::windowsFollowTheDesktop()
{
    test::MainWindowFixture fixture;
    QVERIFY(QDir().mkpath(fixture.appData()));
    StreamCheckResults results;
    results.checkedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    results.outcomes[kMissing] = {Verdict::HttpError, QStringLiteral("HTTP 404")};
    QVERIFY(SaveStreamCheck(fixture.appData() + QLatin1Char('/') + kStreamCheckFileName, results));
    test::ScopedEnvironment noNewCheck(kNoStreamCheckVariable, QByteArray("1"));

    FakePortal portal;
    QVERIFY(portal.Start(0));
    ColorSchemePalette follower(QDBusConnection::sessionBus());
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    window->show();
    CAboutDlg about(window->languageTexts(), fixture.shell, fixture.prompter, window.get());
    about.OnInitDialog();
    about.show();
    const QWidget* link = about.findChild<QLabel*>(QStringLiteral("link1017"));
    QTreeWidgetItem* missing = Leaf(*window, kMissing);
    QVERIFY(missing != nullptr);

    const QPalette dark = DarkPalette();
    const QPalette light = LightPalette(m_style);
    const struct {
        QByteArray command;  // empty: the value read at start
        const QPalette& expected;
    } steps[] = {{{}, light}, {"value 1", dark}, {"value 0", light}, {"value 1", dark}, {"value 2", light}};
    const QWidget* windows[] = {window.get(), window->channelWindow(), &about};
    for (const auto& step : steps) {
        if (!step.command.isEmpty())
            QVERIFY(portal.Command(step.command));
        for (const QWidget* shown : windows)
            QTRY_VERIFY2_WITH_TIMEOUT(Shows(*shown, step.expected), step.command.constData(), kBusWaitMs);
        QCOMPARE(link->palette().color(link->foregroundRole()), step.expected.color(QPalette::Link));
        QCOMPARE(missing->foreground(0).color(), ReadableDimmedText(step.expected));
    }
    // Read once; the changes came as they happened.
    QCOMPARE(portal.reads(), 1);
}

void DesktopColorSchemeTest::whatIsNoSchemeChangesNothing_data()
{
    QTest::addColumn<QByteArray>("beforeReading");  // a command before the program reads
    QTest::addColumn<QByteArray>("whileRunning");   // a command once it has read
    QTest::newRow("read fails, then a text") << QByteArray("fail") << QByteArray("text dark");
    QTest::newRow("read gives a text, then another key") << QByteArray("text dark") << QByteArray("other");
    QTest::newRow("read gives no scheme, then another") << QByteArray("value 7") << QByteArray("value 9");
}

// Until the desktop says a scheme the style's palette stays, untouched; what
// is no scheme is passed over, and the next scheme said still counts.
void DesktopColorSchemeTest::whatIsNoSchemeChangesNothing()
{
    QFETCH(QByteArray, beforeReading);
    QFETCH(QByteArray, whileRunning);
    FakePortal portal;
    QVERIFY(portal.Start(0));
    QVERIFY(portal.Command(beforeReading));
    ColorSchemePalette follower(QDBusConnection::sessionBus());
    DesktopColorScheme desktop(QDBusConnection::sessionBus());
    QSignalSpy said(&desktop, &DesktopColorScheme::changed);
    QTRY_COMPARE_WITH_TIMEOUT(portal.reads(), 2, kBusWaitMs);
    QVERIFY(portal.Command(whileRunning));
    QVERIFY(portal.Command("value 1"));
    // The bus delivers in order: when the scheme arrives, what came before it
    // has been passed over without a word.
    QTRY_COMPARE_WITH_TIMEOUT(said.count(), 1, kBusWaitMs);
    QCOMPARE(said.at(0).at(0).value<ColorScheme>(), ColorScheme::Dark);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::palette() == DarkPalette(), kBusWaitMs);
}

// No portal on the bus: nothing is said and nothing changes; a portal that
// comes later is followed from its first change.
void DesktopColorSchemeTest::noPortalLeavesTheStylesPalette()
{
    ColorSchemePalette follower(QDBusConnection::sessionBus());
    DesktopColorScheme desktop(QDBusConnection::sessionBus());
    QSignalSpy said(&desktop, &DesktopColorScheme::changed);
    test::MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(Shows(*window, m_style));
    QCOMPARE(QApplication::palette(), m_style);

    FakePortal portal;
    QVERIFY(portal.Start(0));
    QVERIFY(portal.Command("value 1"));
    QTRY_COMPARE_WITH_TIMEOUT(said.count(), 1, kBusWaitMs);
    QCOMPARE(said.at(0).at(0).value<ColorScheme>(), ColorScheme::Dark);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(*window, DarkPalette()), kBusWaitMs);
    QCOMPARE(portal.reads(), 0);
}

// The start does not wait for the portal: while the portal holds its answer,
// the windows are made, shown and used in the style's palette; the answer,
// when it comes, turns them dark.
void DesktopColorSchemeTest::aSlowPortalHoldsNothingUp()
{
    FakePortal portal;
    QVERIFY(portal.Start(1));
    QVERIFY(portal.Command("hold"));
    ColorSchemePalette follower(QDBusConnection::sessionBus());
    QTRY_COMPARE_WITH_TIMEOUT(portal.reads(), 1, kBusWaitMs);
    test::MainWindowFixture fixture;
    auto window = fixture.Make();
    QVERIFY(window->OnInitDialog());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(Shows(*window, m_style));

    QVERIFY(portal.Command("release"));
    QTRY_VERIFY_WITH_TIMEOUT(Shows(*window, DarkPalette()), kBusWaitMs);
    QVERIFY(Shows(*window->channelWindow(), DarkPalette()));
}

}  // namespace vantelo

QTEST_MAIN(vantelo::DesktopColorSchemeTest)
#include "desktop_color_scheme_test.moc"
