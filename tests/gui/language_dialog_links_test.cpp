// SPDX-License-Identifier: GPL-3.0-or-later
// The language dialog offers only packs the loader will read: no folder that is
// a symbolic link, and no folder whose name is not UTF-8. Their flags are read
// the same way: from the pack's own folder, never through a link.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>

#include "core/lang/load_language.h"
#include "support/icon_pixels.h"
#include "support/language_dialog_fixture.h"
#include "support/language_folder.h"
#include "support/recording_prompter.h"

namespace vantelo {

// Each test writes its packs into its own test::LanguageFolder, so links and odd names never touch
// the shipped packs.
class LanguageDialogLinksTest : public QObject {
    Q_OBJECT

private slots:
    void offersOnlyRealFoldersWithNamesTheLoaderCanOpen();
    void showsOnlyFlagsThatAreThePacksOwnFiles();
};

void LanguageDialogLinksTest::offersOnlyRealFoldersWithNamesTheLoaderCanOpen()
{
    test::LanguageFolder packs;
    for (const char* name : {"English", "Deutsch", "Русский"})
        packs.write(QString::fromUtf8(name), QStringLiteral("Main.xml"), "<L><Groups><i>x</i></Groups></L>");
    test::LanguageFolder outside;
    outside.write(QStringLiteral("Evil"), QStringLiteral("Main.xml"), "<L><Groups><i>evil</i></Groups></L>");
    const QByteArray root = QFile::encodeName(packs.root());
    // A link to a pack in another folder; it must not be offered although its target is a readable
    // pack.
    QCOMPARE(symlink(QFile::encodeName(outside.root() + QStringLiteral("/Evil")).constData(), (root + "/Evil").constData()), 0);
    // A relative link to a real pack in the same folder; only English itself may be offered.
    QCOMPARE(symlink("English", (root + "/Alias").constData()), 0);
    // A link whose target does not exist.
    QCOMPARE(symlink("/nonexistent", (root + "/Dangling").constData()), 0);
    // Qt cannot list this one, so it cannot remove it either: removed here.
    const QByteArray notUtf8 = root + "/Fran\xE7" "ais";
    QCOMPARE(mkdir(notUtf8.constData(), 0755), 0);
    // The guard runs even when a later QCOMPARE or QVERIFY returns early.
    const auto removeNotUtf8 = qScopeGuard([&notUtf8] { rmdir(notUtf8.constData()); });

    test::OpenedLanguageDialog opened(packs.root());
    QListWidget* list = opened.list;
    QVERIFY(list != nullptr);
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        shown << list->item(row)->text();
    // Sorted so the dialog's listing order does not matter.
    shown.sort();
    QCOMPARE(shown, (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English"), QString::fromUtf8("Русский")}));

    // Every name offered loads its own pack.
    for (const QString& name : shown) {
        QString language = name;
        LanguageTexts loaded;
        test::RecordingPrompter prompter;
        // LoadLanguage may change the name it is given; it must come back as offered, with no
        // message to the user.
        QVERIFY(LoadLanguage(language, loaded, prompter, packs.root()));
        QCOMPARE(language, name);
        QVERIFY(prompter.messages.isEmpty());
    }
}

void LanguageDialogLinksTest::showsOnlyFlagsThatAreThePacksOwnFiles()
{
    // A real flag from the build folder, used as the good icon and as the target of the link.
    const QString realFlag = QStringLiteral(VANTELO_BINARY_DIR "/Languages/Deutsch/Flag.ico");
    QFile flagFile(realFlag);
    QVERIFY(flagFile.open(QIODevice::ReadOnly));
    const QByteArray flag = flagFile.readAll();
    test::LanguageFolder packs;
    const QByteArray pack = "<L><Groups><i>x</i></Groups></L>";
    packs.write(QStringLiteral("Own"), QStringLiteral("Main.xml"), pack);
    packs.write(QStringLiteral("Own"), QStringLiteral("Flag.ico"), flag);
    packs.write(QStringLiteral("Linked"), QStringLiteral("Main.xml"), pack);
    // Linked's flag is a link to a valid icon file, so only the fact that it is a link keeps it
    // from being shown.
    QCOMPARE(symlink(QFile::encodeName(realFlag).constData(),
                     QFile::encodeName(packs.root() + QStringLiteral("/Linked/Flag.ico")).constData()),
             0);
    packs.write(QStringLiteral("Huge"), QStringLiteral("Main.xml"), pack);
    // A valid icon padded with 1 MiB of zero bytes.
    packs.write(QStringLiteral("Huge"), QStringLiteral("Flag.ico"), flag + QByteArray(1024 * 1024, '\0'));
    packs.write(QStringLiteral("Garbage"), QStringLiteral("Main.xml"), pack);
    // The first 40 bytes of the real icon followed by 0xff bytes.
    packs.write(QStringLiteral("Garbage"), QStringLiteral("Flag.ico"), flag.left(40) + QByteArray(4000, '\xff'));

    test::OpenedLanguageDialog opened(packs.root());
    QListWidget* list = opened.list;
    QVERIFY(list != nullptr);
    // All four packs are offered; only their flags differ.
    QCOMPARE(list->count(), 4);
    const auto flagShown = [list](const char* name) {
        // Looks up the row by its exact text and asks whether its icon paints any pixels.
        return test::DrawsSomething(list->findItems(QString::fromLatin1(name), Qt::MatchExactly).first()->icon());
    };
    QVERIFY(flagShown("Own"));
    QVERIFY(!flagShown("Linked"));
    QVERIFY(!flagShown("Huge"));
    QVERIFY(!flagShown("Garbage"));
}

}  // namespace vantelo

QTEST_MAIN(vantelo::LanguageDialogLinksTest)
#include "language_dialog_links_test.moc"
