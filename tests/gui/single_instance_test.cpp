// SPDX-License-Identifier: GPL-3.0-or-later
// One program per configuration folder: a second start raises the first and
// ends, whatever runtime folder each start was given; other folders are
// independent; a lock left by a program that died is taken over; a lock that
// cannot be taken, or a first program that cannot be reached, is said.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "gui/app/single_instance.h"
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
};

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

}  // namespace vantelo

QTEST_MAIN(vantelo::SingleInstanceTest)
#include "single_instance_test.moc"
