// SPDX-License-Identifier: GPL-3.0-or-later
// One program per configuration folder: a second start raises the first,
// hands it what the user asked to open, and ends, whatever runtime folder each
// start was given; other folders are independent; a lock left by a program
// that died is taken over; a lock that cannot be taken, or a first program
// that cannot be reached, is said. What else comes on the first program's
// socket opens nothing. The command line's things to open.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "gui/app/single_instance.h"
#include "gui/app/things_to_open.h"
#include "support/scoped_environment.h"

namespace vantelo {

using Claim = SingleInstance::Claim;
using test::ScopedEnvironment;

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void secondStartOverwroteTheFirstOnesFavorites();
    void twoProgramsOnOneFolderWithOtherRuntimeFolders_data();
    void twoProgramsOnOneFolderWithOtherRuntimeFolders();
    void otherFoldersRunSideBySide();
    void lockOfAProgramThatDiedIsTakenOver();
    void aStartThatEndedWithoutAWord();
    void secondStartHandsOverWhatToOpen();
    void whatElseComesOnTheSocketOpensNothing_data();
    void whatElseComesOnTheSocketOpensNothing();
    void thingsToOpenFromTheCommandLine_data();
    void thingsToOpenFromTheCommandLine();
};

namespace {

// What the first program was asked, in the order it was asked: "raise", or
// the thing to open.
class Requests {
public:
    explicit Requests(SingleInstance& instance)
    {
        QObject::connect(&instance, &SingleInstance::raiseRequested, [this] { list.append(QStringLiteral("raise")); });
        QObject::connect(&instance, &SingleInstance::openRequested, [this](const QString& thing) { list.append(thing); });
    }
    QStringList list;
};

// An "open" line as a second start writes it.
QByteArray OpenLine(const QByteArray& utf8)
{
    return "open " + utf8.toBase64() + '\n';
}

}  // namespace

// Two programs on one folder each saved their own favourites at close, and the
// one closed last silently undid what the other had saved.
void SingleInstanceTest::secondStartOverwroteTheFirstOnesFavorites()
{
    QTemporaryDir config;
    SingleInstance first(config.path() + QStringLiteral("/Vantelo"));
    QCOMPARE(first.TakeClaim(), Claim::Taken);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    // The same folder, spelt another way.
    SingleInstance second(config.path() + QStringLiteral("/./Vantelo/"));
    QCOMPARE(second.TakeClaim(), Claim::RaisedOther);
    QTRY_COMPARE(raised.count(), 1);
}

void SingleInstanceTest::twoProgramsOnOneFolderWithOtherRuntimeFolders_data()
{
    QTest::addColumn<QString>("first");   // XDG_RUNTIME_DIR of each start: a folder
    QTest::addColumn<QString>("second");  // name, "unset", "file" or "read-only"
    QTest::newRow("same") << "a" << "a";
    QTest::newRow("unset for the second") << "a" << "unset";
    QTest::newRow("unset for the first") << "unset" << "a";
    QTest::newRow("different") << "a" << "b";
    QTest::newRow("a file") << "a" << "file";
    QTest::newRow("read-only") << "read-only" << "a";
}

// With the lock in the runtime folder, starts that did not share
// XDG_RUNTIME_DIR each took a lock of their own, and a favourite added in the
// first was lost at the second's close. The lock is the folder's own now.
void SingleInstanceTest::twoProgramsOnOneFolderWithOtherRuntimeFolders()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QTemporaryDir config;
    QTemporaryDir runtimes;
    const auto runtime = [&runtimes](const QString& kind) -> std::optional<QByteArray> {
        if (kind == QStringLiteral("unset"))
            return std::nullopt;
        const QString path = runtimes.path() + QLatin1Char('/') + kind;
        if (kind == QStringLiteral("file"))
            QFile(path).open(QIODevice::WriteOnly);
        else
            QDir().mkpath(path);
        if (kind == QStringLiteral("read-only"))
            chmod(QFile::encodeName(path).constData(), 0500);
        return QFile::encodeName(path);
    };
    const QString folder = config.path() + QStringLiteral("/Vantelo");
    ScopedEnvironment firstRuntime("XDG_RUNTIME_DIR", runtime(first));
    SingleInstance one(folder);
    QCOMPARE(one.TakeClaim(), Claim::Taken);
    ScopedEnvironment secondRuntime("XDG_RUNTIME_DIR", runtime(second));
    SingleInstance two(folder);
    const Claim claim = two.TakeClaim();
    QVERIFY2(claim == Claim::RaisedOther || claim == Claim::OtherUnreached, "the second start took the folder too");
    // Where both starts reach the same socket, the first is raised.
    if (first == second)
        QCOMPARE(claim, Claim::RaisedOther);
    else
        QVERIFY(claim == Claim::RaisedOther || !two.failure().isEmpty());
}

void SingleInstanceTest::otherFoldersRunSideBySide()
{
    QTemporaryDir one;
    QTemporaryDir other;
    SingleInstance first(one.path());
    SingleInstance second(other.path());
    QCOMPARE(first.TakeClaim(), Claim::Taken);
    QCOMPARE(second.TakeClaim(), Claim::Taken);
}

void SingleInstanceTest::lockOfAProgramThatDiedIsTakenOver()
{
    QTemporaryDir config;
    const pid_t child = fork();
    if (child == 0) {
        SingleInstance dying(config.path());
        _exit(dying.TakeClaim() == Claim::Taken ? 0 : 1);  // ends without letting go of anything
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QCOMPARE(WEXITSTATUS(status), 0);

    SingleInstance next(config.path());
    QCOMPARE(next.TakeClaim(), Claim::Taken);
    QSignalSpy raised(&next, &SingleInstance::raiseRequested);
    SingleInstance third(config.path());
    QCOMPARE(third.TakeClaim(), Claim::RaisedOther);
    QTRY_COMPARE(raised.count(), 1);
}

// These starts ended with status 0, no window and no message: the lock's
// place a folder, the first program's socket deleted or replaced by a file.
void SingleInstanceTest::aStartThatEndedWithoutAWord()
{
    QTemporaryDir config;
    QVERIFY(QDir().mkpath(config.path() + QStringLiteral("/instance.lock")));
    SingleInstance blocked(config.path());
    QCOMPARE(blocked.TakeClaim(), Claim::Failed);
    QVERIFY2(blocked.failure().contains(QStringLiteral("instance.lock")), qPrintable(blocked.failure()));

    QTemporaryDir runtime;
    ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QTemporaryDir other;
    SingleInstance first(other.path());
    QCOMPARE(first.TakeClaim(), Claim::Taken);
    const QStringList sockets = QDir(runtime.path()).entryList({QStringLiteral("vantelo-*.socket")}, QDir::System);
    QCOMPARE(sockets.size(), 1);
    const QString socket = runtime.path() + QLatin1Char('/') + sockets.first();
    QVERIFY(QFile::remove(socket));
    for (const bool replacedByAFile : {false, true}) {
        if (replacedByAFile)
            QVERIFY(QFile(socket).open(QIODevice::WriteOnly));
        SingleInstance second(other.path());
        QCOMPARE(second.TakeClaim(), Claim::OtherUnreached);
        QVERIFY2(second.failure().contains(QStringLiteral("already running")), qPrintable(second.failure()));
    }
}

// The first program opens each thing in the order given, after raising its
// windows, and finds relative paths where the second start was started; the
// longest thing, of three-byte characters, comes over whole.
void SingleInstanceTest::secondStartHandsOverWhatToOpen()
{
    QTemporaryDir config;
    SingleInstance first(config.path());
    QCOMPARE(first.TakeClaim(), Claim::Taken);
    Requests requests(first);

    const QString longest = QLatin1Char('/') + QString(kMaxThingLength - 1, QChar(0x20AC));
    const QStringList things =
        ThingsToOpen({QStringLiteral("lists/news.m3u"), QStringLiteral("--verbose"),
                      QStringLiteral("http://127.0.0.1:8080/live.m3u8"), QStringLiteral("/srv/tv/Ünterhaltung 1.m3u"),
                      QStringLiteral("file:///srv/tv/sport%201.m3u"), longest},
                     QStringLiteral("/home/someone"));
    SingleInstance second(config.path());
    QCOMPARE(second.TakeClaim(things), Claim::RaisedOther);
    const QStringList expected = {QStringLiteral("raise"),
                                  QStringLiteral("/home/someone/lists/news.m3u"),
                                  QStringLiteral("http://127.0.0.1:8080/live.m3u8"),
                                  QStringLiteral("/srv/tv/Ünterhaltung 1.m3u"),
                                  QStringLiteral("file:///srv/tv/sport%201.m3u"),
                                  longest};
    QTRY_COMPARE(requests.list.size(), expected.size());
    QCOMPARE(requests.list, expected);

    // A start without things only raises, as before.
    SingleInstance third(config.path());
    QCOMPARE(third.TakeClaim(), Claim::RaisedOther);
    QTRY_COMPARE(requests.list.size(), expected.size() + 1);
    QCOMPARE(requests.list.last(), QStringLiteral("raise"));
}

void SingleInstanceTest::whatElseComesOnTheSocketOpensNothing_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("cutOff");  // the program ends the connection

    QByteArray binary;
    for (int i = 0; i < 8192; ++i)
        binary.append(static_cast<char>((i * 131 + 7) % 256));
    // Lines that look like requests but are none: not base64, no thing after
    // decoding, not UTF-8, a relative path, a NUL, another spelling of raise.
    const QByteArray nearMisses = "open !!not base64!!\n" "open \n" "open\n" + OpenLine("\xff\xfe/x.m3u") +
                                  OpenLine("relative.m3u") + OpenLine(QByteArray("/a\0b.m3u", 8)) +
                                  OpenLine("/" + QByteArray(kMaxThingLength, 'a')) + "RAISE\n" "xraise\n" " open " +
                                  QByteArray("/x.m3u").toBase64() + '\n';
    QTest::newRow("binary, then a request") << binary + '\n' + OpenLine("/srv/ok.m3u") + "raise\n"
                                            << QStringList{QStringLiteral("/srv/ok.m3u")} << false;
    QTest::newRow("near misses") << nearMisses + "raise\n" << QStringList{} << false;
    QByteArray many;
    QStringList first16;
    for (int i = 0; i < kMaxThingsToOpen + 4; ++i) {
        const QString thing = QStringLiteral("/srv/%1.m3u").arg(i);
        many += OpenLine(thing.toUtf8());
        if (i < kMaxThingsToOpen)
            first16.append(thing);
    }
    QTest::newRow("more than a start may ask") << many + "raise\n" << first16 << false;
    QTest::newRow("an endless line") << QByteArray(100 * 1024, 'o') + '\n' + OpenLine("/srv/ok.m3u") + "raise\n"
                                     << QStringList{} << true;
}

// Any program of the user can write on the socket. Nothing it writes opens
// what a second start would not have asked for, and a line without end is
// not kept beyond a bound; the program still takes later starts' requests.
void SingleInstanceTest::whatElseComesOnTheSocketOpensNothing()
{
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, opened);
    QFETCH(bool, cutOff);
    QTemporaryDir runtime;
    ScopedEnvironment runtimeFolder("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QTemporaryDir config;
    SingleInstance first(config.path());
    QCOMPARE(first.TakeClaim(), Claim::Taken);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    QSignalSpy opens(&first, &SingleInstance::openRequested);
    const QStringList sockets = QDir(runtime.path()).entryList({QStringLiteral("vantelo-*.socket")}, QDir::System);
    QCOMPARE(sockets.size(), 1);

    QLocalSocket client;
    client.connectToServer(runtime.path() + QLatin1Char('/') + sockets.first());
    QVERIFY(client.waitForConnected());
    client.write(sent);
    if (cutOff) {
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(raised.count(), 0);
    } else {
        // The raise comes last: once it is taken, every line before it was.
        QTRY_COMPARE(raised.count(), 1);
    }
    QStringList things;
    for (const QList<QVariant>& arguments : opens)
        things.append(arguments.first().toString());
    QCOMPARE(things, opened);

    SingleInstance second(config.path());
    QCOMPARE(second.TakeClaim({QStringLiteral("/srv/later.m3u")}), Claim::RaisedOther);
    QTRY_COMPARE(opens.count(), opened.size() + 1);
    QCOMPARE(opens.last().first().toString(), QStringLiteral("/srv/later.m3u"));
}

void SingleInstanceTest::thingsToOpenFromTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("things");
    const QString longest = QLatin1Char('/') + QString(kMaxThingLength - 1, QLatin1Char('a'));
    QStringList many;
    for (int i = 0; i < kMaxThingsToOpen + 3; ++i)
        many.append(QStringLiteral("/srv/%1.m3u").arg(i));

    QTest::newRow("relative path") << QStringList{"news.m3u", "lists/../sport.m3u"}
                                   << QStringList{"/home/someone/news.m3u", "/home/someone/lists/../sport.m3u"};
    QTest::newRow("absolute path") << QStringList{"/srv/tv.m3u"} << QStringList{"/srv/tv.m3u"};
    QTest::newRow("http and https, as given")
        << QStringList{"http://127.0.0.1:8080/live.m3u8?a=1&b=%20", "HTTPS://127.0.0.1/tv.m3u"}
        << QStringList{"http://127.0.0.1:8080/live.m3u8?a=1&b=%20", "HTTPS://127.0.0.1/tv.m3u"};
    QTest::newRow("file address") << QStringList{"file:///srv/my%20tv.m3u", "file:/srv/tv.m3u"}
                                  << QStringList{"file:///srv/my%20tv.m3u", "file:/srv/tv.m3u"};
    // Left to the opener to refuse by its scheme, not taken for a file named "ftp:".
    QTest::newRow("other scheme") << QStringList{"ftp://127.0.0.1/tv.m3u"} << QStringList{"ftp://127.0.0.1/tv.m3u"};
    QTest::newRow("options") << QStringList{"--verbose", "-", "-platform", "", "tv.m3u"}
                             << QStringList{"/home/someone/tv.m3u"};
    QTest::newRow("over-long") << QStringList{longest + QLatin1Char('a'), longest, QString(kMaxThingLength - 5, QLatin1Char('r'))}
                               << QStringList{longest};
    QTest::newRow("more than may be opened") << many << many.mid(0, kMaxThingsToOpen);
}

// The program's arguments after its name, started in /home/someone.
void SingleInstanceTest::thingsToOpenFromTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, things);
    QCOMPARE(ThingsToOpen(arguments, QStringLiteral("/home/someone")), things);
}

}  // namespace vantelo

QTEST_MAIN(vantelo::SingleInstanceTest)
#include "single_instance_test.moc"
