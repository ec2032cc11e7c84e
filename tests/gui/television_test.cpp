// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a television, on the offscreen platform with the
// recording player: zapping through a folder and through the favourites, the
// keys, the search window, and full screen with its overlay and pointer.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

#include "core/app/key_table.h"
#include "core/app/option_declarations.h"
#include "core/app/options_store.h"
#include "core/catalogue/channel_lists.h"
#include "gui/app/channel_overlay.h"
#include "gui/app/full_screen_watch.h"
#include "gui/app/stream_info_panel.h"
#include "gui/browser/channel_search_window.h"
#include "support/language_switch.h"
#include "support/main_window_fixture.h"

namespace vantelo {

using test::MainWindowFixture;
using test::RecordingPlayer;

class TelevisionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageKeysZapThroughTheFolderAndWrap();
    void zappingFollowsTheFavouritesAcrossFolders();
    void zappingBeforeAnyChannelDoesNothing();
    void surfingOpensTheNextChannelAhead();
    void volumePauseAndFullScreenKeys();
    void typingALetterOrCtrlFOpensTheSearch();
    void shiftWithALetterOfTheKeyTableOpensNoSearch();
    void searchPlaysTheChosenChannelAndEscapeCloses();
    void searchSpeaksTheLanguageOfThePack();
    void fullScreenOverlayShowsTheChannelAndAFailure();
    void fullScreenHidesThePointerAndBringsTheBarAtTheBottom();
    void fullScreenBeforeAnyChannelShowsNoEmptyBox();
    void theKeyboardsPlayPauseKeyOnlyPlayed();
    void playBeforeAnyChannelBringsTheLastOneBack();
    void aLastChannelThatLeftTheCatalogueIsForgotten();
    void streamInformationComesAndGoesWithI();
    void soundTracksCycleWithAAndComeBackForTheChannel();

private:
    CChannelDlg* Channels() const { return m_window->channelWindow(); }
    QTreeWidget* Tree() const { return Channels()->findChild<QTreeWidget*>(QStringLiteral("catalogueTree")); }
    QTreeWidget* Favourites() const { return Channels()->findChild<QTreeWidget*>(QStringLiteral("favoritesList")); }
    QTabBar* Tabs() const { return Channels()->findChild<QTabBar*>(QStringLiteral("tabs")); }
    QString Description() const
    {
        return Channels()->findChild<QPlainTextEdit*>(QStringLiteral("description"))->toPlainText();
    }
    RecordingPlayer* Player() const { return MainWindowFixture::Player(*m_window); }
    QString Name(int table, int index) const { return ChannelText(m_window->channelNames(), MakeChannelCode(table, index)); }
    QString TitleOf(int table, int index) const { return QStringLiteral("Vantelo - ") + Name(table, index); }
    // Keys reach the main window's shortcuts only while it is the active window.
    void Activate();
    // With the text a keyboard gives: media keys have none, which
    // QTest::keyClick cannot look up.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QString text = key >= Qt::Key_A && key <= Qt::Key_Z && modifiers == Qt::NoModifier
                                 ? QString(QChar(key)).toLower()
                                 : QString();
        QTest::sendKeyEvent(QTest::Click, m_window.get(), key, text, modifiers);
    }

    // Closed as the user closes it, which writes its files, and started again.
    void Restart()
    {
        m_window->close();
        m_window = m_fixture->Make();
        QVERIFY(m_window->OnInitDialog());
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    Options SavedOptions() const
    {
        Options saved;
        LoadOptions(m_fixture->appData() + QStringLiteral("/Options.xml"), saved);
        return saved;
    }
    // A channel that plays, with the sound tracks the stream gives.
    void Playing(std::vector<AudioTrack> tracks)
    {
        Player()->tracks = std::move(tracks);
        Player()->ReportStatus({.state = StreamState::Playing});
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<CLuvaneDlg> m_window;
};

void TelevisionTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_window = m_fixture->Make();
    QVERIFY(m_window->OnInitDialog());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TelevisionTest::cleanup()
{
    m_window.reset();
    m_fixture.reset();
}

void TelevisionTest::Activate()
{
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TelevisionTest::pageKeysZapThroughTheFolderAndWrap()
{
    // Germany's sub-node holds channels 33 to 56 of table 13: from its last
    // channel, next wraps to its first and never into the country's own node.
    Channels()->PlayFromCatalogue(MakeChannelCode(13, 56));
    QCOMPARE(m_window->windowTitle(), TitleOf(13, 56));
    Activate();
    Key(Qt::Key_PageDown);
    QCOMPARE(m_window->windowTitle(), TitleOf(13, 33));
    QCOMPARE(Channels()->currentCode(), MakeChannelCode(13, 33));
    QCOMPARE(Channels()->currentIcon(), 12);  // still the sub-node's picture
    QCOMPARE(Tree()->currentItem()->text(0), Name(13, 33));
    QCOMPARE(Description(), ChannelText(m_window->channelDescriptions(), MakeChannelCode(13, 33)));
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    QCOMPARE(m_window->windowTitle(), TitleOf(13, 55));
    QCOMPARE(Tree()->currentItem()->text(0), Name(13, 55));
    QVERIFY(Tree()->currentItem()->parent()->isExpanded());

    // Channels with a test address reach the player as when double-clicked.
    Channels()->PlayFromCatalogue(MakeChannelCode(1, 0));
    Player()->calls.clear();
    m_window->television()->PlayNeighbourChannel(+1);
    QCOMPARE(m_window->windowTitle(), TitleOf(1, 1));
    QCOMPARE(Player()->calls.size(), 1);
    QVERIFY(Player()->calls.first().startsWith(QStringLiteral("SetUrl http://127.0.0.1")));
}

void TelevisionTest::zappingFollowsTheFavouritesAcrossFolders()
{
    const ChannelCode channels[] = {MakeChannelCode(4, 3), MakeChannelCode(9, 0), MakeChannelCode(13, 40)};
    for (const ChannelCode code : channels) {
        Channels()->PlayFromCatalogue(code);
        Channels()->OnCommand(ID_FAVORITE_ADD);
    }
    // The last favourite, played from the list: next wraps to the first,
    // though the catalogue tab was shown and the channel lives in another folder.
    Tabs()->setCurrentIndex(1);
    Favourites()->setCurrentItem(Favourites()->topLevelItem(2));
    Channels()->OnCommand(ID_CHANNEL_PLAY);
    Tabs()->setCurrentIndex(0);
    Activate();
    Key(Qt::Key_PageDown);
    QCOMPARE(m_window->windowTitle(), TitleOf(4, 3));
    QCOMPARE(Tabs()->currentIndex(), 1);
    QCOMPARE(Favourites()->indexOfTopLevelItem(Favourites()->currentItem()), 0);
    QCOMPARE(Description(), ChannelText(m_window->channelDescriptions(), MakeChannelCode(4, 3)));
    Key(Qt::Key_PageDown);
    QCOMPARE(m_window->windowTitle(), TitleOf(9, 0));
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    QCOMPARE(m_window->windowTitle(), TitleOf(13, 40));
    QCOMPARE(Favourites()->indexOfTopLevelItem(Favourites()->currentItem()), 2);
    // The picture stored with the favourite, not the folder's.
    QCOMPARE(Channels()->currentIcon(), 12);

    // The playing favourite removed: next is the one that took its place.
    Favourites()->setCurrentItem(Favourites()->topLevelItem(0));
    Channels()->OnCommand(ID_CHANNEL_PLAY);
    m_window->television()->PlayNeighbourChannel(+1);
    QCOMPARE(m_window->windowTitle(), TitleOf(9, 0));
    Channels()->OnCommand(ID_FAVORITE_REMOVE);  // the zap selected it
    QCOMPARE(m_window->favorites().size(), 2);
    m_window->television()->PlayNeighbourChannel(+1);
    QCOMPARE(m_window->windowTitle(), TitleOf(13, 40));
}

// Two zaps the same way in a row: the channel a third would play is prepared
// (opened ahead by the player), so that surfing shows each at once. One zap,
// or a zap back, prepares nothing beyond the channel it selects.
void TelevisionTest::surfingOpensTheNextChannelAhead()
{
    const auto addressOf = [this](ChannelCode code) {
        Channels()->PlayFromCatalogue(code);
        return Player()->calls.last().mid(QStringLiteral("SetUrl ").size());
    };
    const QString first = addressOf(MakeChannelCode(1, 1));
    const QString second = addressOf(MakeChannelCode(1, 2));
    const QString third = addressOf(MakeChannelCode(1, 3));
    Channels()->PlayFromCatalogue(MakeChannelCode(1, 0));
    Player()->prepared.clear();
    m_window->television()->PlayNeighbourChannel(+1);
    QCOMPARE(Player()->prepared, QStringList{first});
    m_window->television()->PlayNeighbourChannel(+1);
    QCOMPARE(Player()->prepared, (QStringList{first, second, third}));
    m_window->television()->PlayNeighbourChannel(-1);
    QCOMPARE(Player()->prepared.last(), first);
    QCOMPARE(m_window->windowTitle(), TitleOf(1, 1));
}

void TelevisionTest::zappingBeforeAnyChannelDoesNothing()
{
    Activate();
    Player()->calls.clear();
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageUp);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Vantelo"));
    QCOMPARE(Player()->calls, QStringList());
    QVERIFY(!Channels()->CanPlayNeighbour());
}

void TelevisionTest::volumePauseAndFullScreenKeys()
{
    Activate();
    Player()->SetVolume(50);
    Player()->calls.clear();
    Key(Qt::Key_Up);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_P);
    Key(Qt::Key_MediaTogglePlayPause);
    Key(Qt::Key_MediaPause);
    Key(Qt::Key_F11);
    QCOMPARE(Player()->calls, QStringList({"SetVolume 55", "SetVolume 50", "SetVolume 45", "TogglePaused",
                                           "TogglePaused", "SetPaused true", "SetFullScreen true"}));

    // The wheel over the picture, one notch at a time; never past the ends.
    Player()->calls.clear();
    QWidget* picture = Player();
    const QPointF centre(picture->width() / 2.0, picture->height() / 2.0);
    for (const int delta : {120, 240, -120}) {
        QWheelEvent wheel(centre, picture->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &wheel);
    }
    QCOMPARE(Player()->calls, QStringList({"SetVolume 50", "SetVolume 60", "SetVolume 55"}));
    Player()->SetVolume(98);
    Player()->calls.clear();
    Key(Qt::Key_Up);
    QCOMPARE(Player()->calls, QStringList({"SetVolume 100"}));

    // The keys of the menus keep their meaning: M mutes, it opens no search.
    Key(Qt::Key_M);
    QVERIFY(Player()->GetMute());
    QVERIFY(!m_window->searchWindow()->isVisible());
}

void TelevisionTest::typingALetterOrCtrlFOpensTheSearch()
{
    Activate();
    Key(Qt::Key_T);
    QTRY_VERIFY(m_window->searchWindow()->isVisible());
    QCOMPARE(m_window->searchWindow()->queryField()->text(), QStringLiteral("t"));
    m_window->searchWindow()->hide();
    Activate();
    Key(Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(m_window->searchWindow()->isVisible());
    QCOMPARE(m_window->searchWindow()->queryField()->text(), QString());
    QCOMPARE(m_window->searchWindow()->results()->count(), 0);
}

// Shift+M and Shift+P opened the search window, though M and P never do: a
// letter the key table takes is taken with Shift too, and does nothing there.
void TelevisionTest::shiftWithALetterOfTheKeyTableOpensNoSearch()
{
    Activate();
    int letters = 0;
    for (const KeyBinding& binding : KeyTable()) {
        const Qt::Key key = binding.keys.key();
        if (binding.window != KeyWindow::Main || binding.keys.keyboardModifiers() != Qt::NoModifier ||
            key < Qt::Key_A || key > Qt::Key_Z)
            continue;
        ++letters;
        Player()->calls.clear();
        QTest::sendKeyEvent(QTest::Click, m_window.get(), key, QString(QChar(key)), Qt::ShiftModifier);
        QVERIFY2(!m_window->searchWindow()->isVisible(), qPrintable(QStringLiteral("Shift+") + QChar(key)));
        QCOMPARE(Player()->calls, QStringList());
    }
    QVERIFY2(letters >= 2, "M and P are letters of the table");

    // A letter the table leaves free opens it, in either case.
    QTest::sendKeyEvent(QTest::Click, m_window.get(), Qt::Key_T, QStringLiteral("T"), Qt::ShiftModifier);
    QTRY_VERIFY(m_window->searchWindow()->isVisible());
    QCOMPARE(m_window->searchWindow()->queryField()->text(), QStringLiteral("T"));
}

void TelevisionTest::searchPlaysTheChosenChannelAndEscapeCloses()
{
    ChannelSearchWindow* search = m_window->searchWindow();
    m_window->television()->OpenSearch();
    QVERIFY(QTest::qWaitForWindowActive(search));
    search->activateWindow();
    QTRY_VERIFY(search->isActiveWindow());
    QTest::keyClicks(search->queryField(), QStringLiteral("TELE"));
    QVERIFY(search->results()->count() > 1);
    QCOMPARE(search->results()->currentRow(), 0);
    Player()->calls.clear();
    QTest::keyClick(search->queryField(), Qt::Key_Down);
    QCOMPARE(Player()->calls, QStringList());  // the main window's arrows stay there
    QCOMPARE(search->results()->currentRow(), 1);
    const QString chosen = search->results()->currentItem()->text().section(QStringLiteral("  —  "), 0, 0);
    QTest::keyClick(search->queryField(), Qt::Key_Return);
    QVERIFY(!search->isVisible());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Vantelo - ") + chosen);
    QCOMPARE(Tree()->currentItem()->text(0), chosen);
    // Played from its folder: zapping goes on from there.
    QVERIFY(Channels()->CanPlayNeighbour());

    m_window->television()->OpenSearch(QStringLiteral("no such channel at all"));
    QVERIFY(QTest::qWaitForWindowActive(search));
    QCOMPARE(search->results()->count(), 1);
    QCOMPARE(search->results()->item(0)->text(), QStringLiteral("No channel found"));
    QTest::keyClick(search->queryField(), Qt::Key_Return);
    QVERIFY(search->isVisible());
    QTest::keyClick(search->queryField(), Qt::Key_Escape);
    QVERIFY(!search->isVisible());
}

void TelevisionTest::searchSpeaksTheLanguageOfThePack()
{
    // After a switch to German the window speaks it, and genres are found by
    // their German names.
    test::ChooseLanguage(*m_window, QStringLiteral("Deutsch"));
    QCOMPARE(m_window->settings().language, QStringLiteral("Deutsch"));
    ChannelSearchWindow* search = m_window->searchWindow();
    QCOMPARE(search->windowTitle(), QStringLiteral("Sender suchen"));
    m_window->television()->OpenSearch(QStringLiteral("nachrichten"));
    QCOMPARE(search->results()->count(), 31);  // every channel of the News folder
}

void TelevisionTest::fullScreenOverlayShowsTheChannelAndAFailure()
{
    ChannelOverlay* overlay = m_window->overlay();
    Channels()->PlayFromCatalogue(MakeChannelCode(1, 0));
    QVERIFY2(!overlay->isVisible(), "only in full screen");

    m_window->showFullScreen();
    QTRY_VERIFY(m_window->isFullScreen());
    Player()->ReportStatus({.state = StreamState::Connecting});
    Channels()->PlayFromCatalogue(MakeChannelCode(1, 1));
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->nameText(), Name(1, 1));
    QCOMPARE(overlay->statusText(), QStringLiteral("Connecting…"));

    // Gone after a few seconds; a failure brings it back, saying why.
    QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), 15000);
    StreamStatus failed;
    failed.state = StreamState::Failed;
    failed.failure = {.reason = FailureReason::HttpError, .detail = QStringLiteral("404")};
    Player()->ReportStatus(failed);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->nameText(), Name(1, 1));
    QCOMPARE(overlay->statusText(), StatusText(failed));
    QVERIFY(overlay->statusText().contains(QStringLiteral("404")));

    // Leaving full screen takes it away at once.
    m_window->showNormal();
    QTRY_VERIFY(!m_window->isFullScreen());
    QVERIFY(!overlay->isVisible());
}

void TelevisionTest::fullScreenHidesThePointerAndBringsTheBarAtTheBottom()
{
    Channels()->PlayFromCatalogue(MakeChannelCode(1, 0));
    m_window->showFullScreen();
    QTRY_VERIFY(m_window->isFullScreen());
    FullScreenWatch* watch = m_window->fullScreenWatch();
    QTRY_VERIFY_WITH_TIMEOUT(watch->pointerHidden(), 15000);
    QCOMPARE(m_window->cursor().shape(), Qt::BlankCursor);

    // Moving it shows it, and the overlay; at the bottom edge the bar comes.
    const QPoint middle(m_window->width() / 2, m_window->height() / 2);
    QTest::mouseMove(m_window.get(), middle);
    QTRY_VERIFY(!watch->pointerHidden());
    QVERIFY(m_window->overlay()->isVisible());
    QVERIFY(!Player()->barInFullScreen);
    QTest::mouseMove(m_window.get(), QPoint(middle.x(), m_window->height() - 2));
    QTRY_VERIFY(Player()->barInFullScreen);
    QTest::mouseMove(m_window.get(), middle);
    QTRY_VERIFY(!Player()->barInFullScreen);
    QTRY_VERIFY_WITH_TIMEOUT(watch->pointerHidden(), 15000);

    m_window->showNormal();
    QTRY_VERIFY(!m_window->isFullScreen());
    QVERIFY(!watch->pointerHidden());
    QVERIFY(m_window->cursor().shape() != Qt::BlankCursor);
}

void TelevisionTest::fullScreenBeforeAnyChannelShowsNoEmptyBox()
{
    m_window->showFullScreen();
    QTRY_VERIFY(m_window->isFullScreen());
    QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 2, m_window->height() / 2));
    QTest::mouseMove(m_window.get(), QPoint(m_window->width() / 3, m_window->height() / 3));
    QVERIFY(!m_window->overlay()->isVisible());
}

// X11 gives the keyboard's play/pause key as MediaPlay: it started a stopped
// channel but could never pause a playing one.
void TelevisionTest::theKeyboardsPlayPauseKeyOnlyPlayed()
{
    Activate();
    Player()->calls.clear();
    Key(Qt::Key_MediaPlay);
    QCOMPARE(Player()->calls, QStringList{"TogglePaused"});
}

void TelevisionTest::playBeforeAnyChannelBringsTheLastOneBack()
{
    const ChannelCode last = MakeChannelCode(1, 0);
    Channels()->PlayFromCatalogue(last);
    Restart();
    QCOMPARE(SavedOptions().Get(kLastChannel), static_cast<int>(last));

    // The start plays nothing; P plays the channel, as if chosen in the tree.
    QVERIFY(!Player()->calls.join(QLatin1Char(' ')).contains(QStringLiteral("SetUrl")));
    Activate();
    Key(Qt::Key_P);
    QCOMPARE(Channels()->currentCode(), last);
    QCOMPARE(m_window->windowTitle(), TitleOf(1, 0));
    QCOMPARE(Tree()->currentItem()->text(0), Name(1, 0));
    QCOMPARE(Player()->calls.filter(QStringLiteral("SetUrl")).size(), 1);
    // Zapping goes on from there.
    Key(Qt::Key_PageDown);
    QCOMPARE(m_window->windowTitle(), TitleOf(1, 1));

    // A run that plays nothing leaves the channel remembered.
    Restart();
    Restart();
    QCOMPARE(SavedOptions().Get(kLastChannel), static_cast<int>(MakeChannelCode(1, 1)));
}

void TelevisionTest::aLastChannelThatLeftTheCatalogueIsForgotten()
{
    Options stored;
    stored.Set(kLastChannel, static_cast<int>(MakeChannelCode(13, 250)));
    QVERIFY(QDir().mkpath(m_fixture->appData()));
    QVERIFY(SaveOptions(m_fixture->appData() + QStringLiteral("/Options.xml"), stored));
    Restart();
    Activate();
    Player()->calls.clear();
    Key(Qt::Key_P);
    QCOMPARE(Player()->calls, QStringList{"TogglePaused"});
    QCOMPARE(Channels()->currentCode(), ChannelCode(0));
    QVERIFY(m_fixture->prompter.messages.isEmpty());
    Restart();
    QCOMPARE(SavedOptions().Get(kLastChannel), 0);
}

void TelevisionTest::streamInformationComesAndGoesWithI()
{
    StreamInfoPanel* panel = m_window->streamInfoPanel();
    Channels()->PlayFromCatalogue(MakeChannelCode(1, 0));
    Player()->details = {.pictureSize = QSize(640, 360), .framesPerSecond = 25, .videoCodec = QStringLiteral("h264"),
                         .audioCodec = QStringLiteral("aac"), .bitsPerSecond = 1'234'567, .variant = 2, .variants = 3,
                         .secondsBuffered = 4.2, .framesDropped = 7};
    Playing({});
    Activate();
    Key(Qt::Key_I);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->text(), QStringLiteral("Picture: 640 × 360\nFrame rate: 25 frames/s\nVideo codec: h264\n"
                                           "Audio codec: aac\nBitrate: 1,235 kbit/s\nHLS variant: 2 of 3\n"
                                           "Buffered: 4.2 s\nFrames dropped: 7"));
    // Updated every second while it is on; what the engine does not know is a dash.
    Player()->details = {.pictureSize = QSize(320, 240)};
    QTRY_VERIFY(panel->text().startsWith(QStringLiteral("Picture: 320 × 240\nFrame rate: —")));
    QVERIFY(panel->text().endsWith(QStringLiteral("Frames dropped: —")));
    Key(Qt::Key_I);
    QVERIFY(!panel->isVisible());
    // I is the panel's: it opens no search.
    QVERIFY(!m_window->searchWindow()->isVisible());
}

void TelevisionTest::soundTracksCycleWithAAndComeBackForTheChannel()
{
    const ChannelCode code = MakeChannelCode(1, 0);
    const std::vector<AudioTrack> twoLanguages = {{.id = 1, .language = QStringLiteral("eng"), .selected = true},
                                                  {.id = 2, .language = QStringLiteral("deu")},
                                                  {.id = 3}};
    Channels()->PlayFromCatalogue(code);
    Playing(twoLanguages);
    Activate();
    Player()->calls.clear();
    Key(Qt::Key_A);
    QCOMPARE(Player()->calls, QStringList{"SelectAudioTrack 2"});
    QVERIFY(m_window->overlay()->isVisible());
    QCOMPARE(m_window->overlay()->statusText(), QStringLiteral("Sound track: deu"));
    Key(Qt::Key_A);
    QCOMPARE(m_window->overlay()->statusText(), QStringLiteral("Sound track: Track 3 of 3"));
    Key(Qt::Key_A);
    Key(Qt::Key_A);
    QCOMPARE(Player()->calls, (QStringList{"SelectAudioTrack 2", "SelectAudioTrack 3", "SelectAudioTrack 1",
                                           "SelectAudioTrack 2"}));
    QVERIFY(!m_window->searchWindow()->isVisible());

    // After a restart the channel plays with its track again, once it plays.
    Restart();
    Channels()->PlayFromCatalogue(code);
    Player()->calls.clear();
    Playing(twoLanguages);
    QCOMPARE(Player()->calls, QStringList{"SelectAudioTrack 2"});
    // Another channel, with a stream of one track, keeps the stream's choice.
    Channels()->PlayFromCatalogue(MakeChannelCode(1, 1));
    Player()->calls.clear();
    Playing({{.id = 1, .selected = true}});
    QVERIFY(Player()->calls.isEmpty());
    Activate();
    Key(Qt::Key_A);
    QVERIFY(Player()->calls.isEmpty());
    QCOMPARE(m_window->overlay()->statusText(), QStringLiteral("This channel has one sound track"));
}

}  // namespace vantelo

QTEST_MAIN(vantelo::TelevisionTest)
#include "television_test.moc"
