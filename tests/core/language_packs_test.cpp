// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QStringList>

#include <tinyxml.h>

#include "core/app/settings_record.h"
#include "core/catalogue/load_channels.h"
#include "core/lang/language_pack.h"
#include "core/lang/load_language.h"
#include "core/lang/optional_sections.h"
#include "core/platform/xml_file.h"
#include "support/language_folder.h"
#include "support/pack_test_name.h"
#include "support/recording_prompter.h"

namespace vantelo {
namespace {

// Packs are checked as written in the source tree; their flags exist only in
// the build, which draws them.
const QString kShippedPacks = QStringLiteral(VANTELO_SOURCE_DIR "/res/Languages");
// Flags are taken from the build folder, because the build draws them.
const QString kBuiltPacks = QStringLiteral(VANTELO_BINARY_DIR "/Languages");

// The smallest side a square flag image may have. It is also the size of the flag IconFile writes
// for every model pack.
constexpr int kSmallestFlag = 16;

// Entries shown together in one menu (or in the menu bar), where a repeated
// mnemonic leaves one of them out of reach from the keyboard.
struct Menu {
    // Entries first to last of one section, both ends included, that the user sees in one menu at
    // once.
    Section section;
    int first;
    int last;
};

// Mnemonics are compared only inside each group. The first MainMenu group is the menu bar's
// titles, and the other four are menus opened from it. The same letter in two groups is allowed,
// as the same_mnemonic_in_different_menus case expects.
constexpr std::array<Menu, 6> kMenus = {{
    {Section::MainMenu, 0, 3},  // the menu bar
    {Section::MainMenu, 4, 4},
    {Section::MainMenu, 5, 9},
    {Section::MainMenu, 10, 13},
    {Section::MainMenu, 14, 15},
    {Section::ContexMenu, 0, 9},
}};

// number must be below kSectionCount, because it indexes the table of section element names
// directly.
QString SectionName(int number) { return QString::fromLatin1(kSectionElementNames[number]); }

// The character after the first single '&'; "&&" stands for an ampersand.
QString Mnemonic(const QString& text)
{
    // The loop stops one short of the end, so a trailing '&' gives no mnemonic. "&&" is stepped
    // over as a whole. For "Fish &&&b" the pair at positions 5 and 6 is skipped, and the '&' at 7
    // yields "b". "R&&D" yields nothing.
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (text.at(at) != QLatin1Char('&'))
            continue;
        if (text.at(at + 1) == QLatin1Char('&')) {
            ++at;
            continue;
        }
        return text.mid(at + 1, 1);
    }
    return {};
}

void CheckMnemonics(const QString& file, const LanguageTexts& texts, QStringList& problems)
{
    for (const Menu& menu : kMenus) {
        const auto& entries = texts.section(menu.section);
        // Case folding makes "&A" and "&already" clash. The map keeps the first entry that used a
        // letter, so a report always names the earlier entry as the owner.
        std::map<QString, int> owners;  // case-folded mnemonic -> first entry using it
        // Entries beyond a short section are not there to compare. CheckTexts reports too few
        // entries.
        for (int entry = menu.first; entry <= menu.last && entry < entries.size(); ++entry) {
            const QString mnemonic = Mnemonic(entries.at(entry));
            if (mnemonic.isEmpty())
                continue;
            // When emplace finds the letter already taken, it leaves the owner unchanged. The
            // report quotes the letter as the repeating entry wrote it, such as "a" against the
            // "&A 0" of entry 0.
            const auto [owner, isNew] = owners.emplace(mnemonic.toCaseFolded(), entry);
            if (!isNew) {
                problems << QStringLiteral("%1: %2 entry %3 repeats the mnemonic \"%4\" of entry %5")
                                .arg(file, SectionName(static_cast<int>(menu.section)))
                                .arg(entry)
                                .arg(mnemonic)
                                .arg(owner->second);
            }
        }
    }
}

// --- texts in rooms of a fixed size ---------------------------------------------------
// The windows' own test opens every window in every pack and finds any text
// not shown whole. The same rule, applied here to a pack's texts alone: the
// texts whose room the windows do not widen must fit it at the default font,
// so that the windows keep their arrangement (the play caption need not give
// way, the tabs need not scroll). The pixels around each text are those the
// windows take at that font.

// Measuring needs fonts, so a display: the offscreen one, made once.
QFontMetrics DefaultFontMetrics()
{
    // The application is made on the first call only and is kept for the whole run. QFontMetrics
    // needs fonts, and fonts need a QGuiApplication.
    static QGuiApplication* application = [] {
        // The offscreen platform is set only when none was chosen, so a platform given in the
        // environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc and argv are static because Qt requires the application's arguments to stay valid
        // for the application's lifetime.
        static int argc = 1;
        static char name[] = "language_packs_test";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    return QFontMetrics(application->font());
}

// The channel window's frame on the offscreen display, the play button's icon
// and padding, and one favourites button.
constexpr int kChannelWindowFrame = 4;
// Pixels that come on top of the play caption. The favourites bar next to it holds four such
// buttons, as the play button's room in CheckRooms shows.
constexpr int kPlayButtonWithoutCaption = 45;
constexpr int kFavoritesButton = 32;
// A tab's icon and padding; the strip lies 2 pixels inside the window on each side.
constexpr int kTabWithoutText = 44;
// A push button's frame around its text; a menu bar title's padding.
constexpr int kPushButtonWithoutText = 16;
constexpr int kMenuTitleWithoutText = 16;

// A dialog unit across, as the dialogs convert them: a quarter of the average
// width of the 52 letters.
int DialogUnitsAcross(const QFontMetrics& metrics, int units)
{
    // Dividing the width of the 52 letters by 26 gives twice the average letter width. Adding 1
    // before halving rounds half up. If the letters take 364 pixels, 364 / 26 = 14 and (14 + 1) /
    // 2 = 7.
    const int average = (metrics.horizontalAdvance(QStringLiteral(
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    // With an average of 7, 48 units give 48 * 7 / 4 = 84 pixels, and 150 units give 262, rounded
    // down.
    return units * average / 4;
}

int TextWidth(const QFontMetrics& metrics, const QString& text)
{
    // The text is measured as drawn. Doubled ampersands become one ampersand and single ones, the
    // mnemonic marks, vanish. "&File" measures as "File" and "R&&D" as "R&D".
    QString drawn = text;
    // The doubled pair is first parked as \x01 so that removing single ampersands cannot take it
    // too. It is turned back into '&' before measuring.
    drawn.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    drawn.remove(QLatin1Char('&'));
    return metrics.horizontalAdvance(drawn.replace(QLatin1Char('\x01'), QLatin1Char('&')));
}

// One or more entries shown side by side on one line, and the room they share.
struct SharedRoom {
    Section section;
    std::vector<int> entries;
    // Added once for each entry, so four menu titles add four title paddings.
    int perEntry;  // pixels each entry takes besides its text
    // The pixels all the entries of the row must share.
    int room;
    const char* where;
};

void CheckRooms(const QString& file, const LanguageTexts& texts, QStringList& problems)
{
    const QFontMetrics metrics = DefaultFontMetrics();
    const SettingsRecord defaults;
    // The usable width of the channel window at the default settings, inside its frame on the
    // offscreen display.
    const int channelWindow = defaults.channelWindowPos.width - kChannelWindowFrame;
    // The play button gets what the favourites bar, two pixels and the frame leave of the channel
    // window. The two tabs share the window less the 2 pixels on each side. The menu bar titles
    // share the main window's whole default width. The dialog rooms are converted from dialog
    // units at the default font.
    const std::vector<SharedRoom> rooms = {
        {Section::ChannelsDialog, {3}, kPlayButtonWithoutCaption, channelWindow - 2 - 4 * kFavoritesButton,
         "the play button beside the favourites bar at the channel window's default width"},
        {Section::ChannelsDialog, {1, 2}, kTabWithoutText, channelWindow - 4,
         "the two tabs at the channel window's default width"},
        {Section::MainMenu, {0, 1, 2, 3}, kMenuTitleWithoutText, defaults.mainWindowPos.width,
         "the menu bar at the main window's default width"},
        {Section::LanguagesDialog, {1}, 0, DialogUnitsAcross(metrics, 150), "the language dialog's label"},
        {Section::LanguagesDialog, {2}, kPushButtonWithoutText, DialogUnitsAcross(metrics, 48),
         "the language dialog's OK button"},
        {Section::LanguagesDialog, {3}, kPushButtonWithoutText, DialogUnitsAcross(metrics, 48),
         "the language dialog's Cancel button"},
    };
    for (const SharedRoom& room : rooms) {
        const auto& entries = texts.section(room.section);
        int needed = 0;
        QStringList shown;
        for (const int entry : room.entries) {
            // The return also skips every room after this one for the pack. The short section
            // itself is reported by CheckTexts.
            if (entry >= entries.size())
                return;  // reported as too few entries
            // For example, the two tabs need the width of both texts plus twice kTabWithoutText.
            needed += TextWidth(metrics, entries.at(entry)) + room.perEntry;
            shown << QStringLiteral("%1 entry %2").arg(SectionName(static_cast<int>(room.section))).arg(entry);
        }
        // A text that exactly fills its room passes. Only a text one pixel over is reported.
        if (needed > room.room) {
            // The pixel counts depend on the font. BrokenPackTest replaces them before comparing,
            // so only the named texts and rooms are pinned.
            problems << QStringLiteral("%1: %2 needs %3 pixels in %4, which has %5 pixels")
                            .arg(file, shown.join(QStringLiteral(" and ")))
                            .arg(needed)
                            .arg(QLatin1String(room.where))
                            .arg(room.room);
        }
    }
}

// --- the optional sections, read by entry name ------------------------------------------
// Each is declared once with its English words; a pack's entry the program
// does not know would never be shown, and a translation without one of the
// English placeholders would leave out what the program fills in.

std::set<QString> Placeholders(const QString& text)
{
    // A placeholder is letters in braces, such as "{percent}". Braces around anything else are not
    // counted. The pattern is static so that it is compiled once.
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z]+\\}"));
    // A set counts a placeholder used twice only once and lists them sorted, so the reports come
    // out in a fixed order.
    std::set<QString> found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

void CheckOptionalSections(const QString& file, const LanguageTexts& texts, QStringList& problems)
{
    for (const PackSection* section : kOptionalSections) {
        const QString sectionName = QString::fromLatin1(section->name);
        const QHash<QString, QString>& given = texts.named(*section).entries();
        // A section with no entries at all is reported once instead of once for every name it
        // lacks.
        if (given.isEmpty()) {
            problems << QStringLiteral("%1: has no %2 section; its texts would show in English").arg(file, sectionName);
            continue;
        }
        // The English words, by entry name. They serve both to list the names a pack lacks and,
        // below, to give each translation its wanted placeholders.
        std::map<QString, QString> english;
        for (const NamedText& entry : section->entries) {
            const QString name = QString::fromLatin1(entry.name);
            english[name] = QString::fromUtf8(entry.english);
            if (!given.contains(name))
                problems << QStringLiteral("%1: %2 lacks %3; it would show in English").arg(file, sectionName, name);
        }
        // The QHash is copied into a std::map so that reports come out in name order. A QHash's
        // iteration order is not fixed, and the expected texts of the broken-pack cases could not
        // be compared.
        for (const auto& [name, text] : std::map<QString, QString>(given.keyValueBegin(), given.keyValueEnd())) {
            const auto known = english.find(name);
            // A name the program does not declare would never be shown. The entry is not compared
            // further.
            if (known == english.end()) {
                problems << QStringLiteral("%1: %2 has an entry %3 that is no text of the section")
                                .arg(file, sectionName, name);
                continue;
            }
            const std::set<QString> wanted = Placeholders(known->second);
            const std::set<QString> found = Placeholders(text);
            // Each English placeholder the translation leaves out is reported. For example, a
            // "Buffering" entry without {percent} is reported as dropping it.
            for (const QString& placeholder : wanted) {
                if (!found.count(placeholder))
                    problems << QStringLiteral("%1: %2 entry %3 drops %4").arg(file, sectionName, name, placeholder);
            }
            // The reverse check: a placeholder the English text does not have would stay on screen
            // as written.
            for (const QString& placeholder : found) {
                if (!wanted.count(placeholder)) {
                    problems << QStringLiteral("%1: %2 entry %3 adds %4, which nothing fills in")
                                    .arg(file, sectionName, name, placeholder);
                }
            }
        }
    }
}

void CheckTexts(const QString& packsRoot, const QString& pack, QStringList& problems)
{
    // Reports name the file relative to the packs' root, as "Broken/Main.xml", which keeps them
    // the same wherever the folder lies.
    const QString file = pack + QStringLiteral("/Main.xml");
    test::RecordingPrompter prompter;
    QString language = pack;
    LanguageTexts texts;
    // Falling back says the pack's own file could not be used; the texts then
    // are the English ones and say nothing about this pack.
    if (!LoadLanguage(language, texts, prompter, packsRoot) || !prompter.messages.isEmpty()) {
        // Any message to the prompter counts as failure even when LoadLanguage returned true,
        // since it means the pack's own file was set aside.
        problems << file + QStringLiteral(": cannot be read; the program would show English");
        // The loaded texts are English at this point, so checking them would say nothing about
        // this pack.
        return;
    }
    for (int number = 0; number < kSectionCount; ++number) {
        const auto& entries = texts.section(static_cast<Section>(number));
        // A short section is reported, and its entries are still checked one by one below.
        if (entries.size() < kSectionMinimumEntries[number]) {
            problems << QStringLiteral("%1: %2 holds %3 entries, at least %4 needed")
                            .arg(file, SectionName(number))
                            .arg(entries.size())
                            .arg(kSectionMinimumEntries[number]);
        }
        for (qsizetype entry = 0; entry < entries.size(); ++entry) {
            const QString& text = entries.at(entry);
            // Blank covers whitespace only, as "  " in the blank_entry case.
            if (text.trimmed().isEmpty()) {
                problems << QStringLiteral("%1: %2 entry %3 is empty").arg(file, SectionName(number)).arg(entry);
            } else if (text.size() >= kMaxLanguageTextUnits) {
                problems << QStringLiteral("%1: %2 entry %3 is %4 units long, probably cut at the limit of %5")
                                .arg(file, SectionName(number))
                                .arg(entry)
                                .arg(text.size())
                                .arg(kMaxLanguageTextUnits);
            }
        }
    }
    // Later checks add their problems after these. The reports list texts, then optional sections,
    // mnemonics and rooms.
    CheckOptionalSections(file, texts, problems);
    CheckMnemonics(file, texts, problems);
    CheckRooms(file, texts, problems);
}

// Empty when the text is usable, otherwise why not.
QString ChannelTextProblem(const QString& text, const char* what, qsizetype limit)
{
    // Blank or whitespace-only counts as empty. Emptiness is checked first, so an empty text is
    // never also reported as cut.
    if (text.trimmed().isEmpty())
        return QStringLiteral("has an empty %1").arg(QLatin1String(what));
    // A text at the limit is reported as cut, for the same reason as the Main.xml texts.
    if (text.size() >= limit) {
        return QStringLiteral("has a %1 of %2 units, probably cut at the limit of %3")
            .arg(QLatin1String(what))
            .arg(text.size())
            .arg(limit);
    }
    return {};
}

void CheckChannels(const QString& packsRoot, const QString& pack, QStringList& problems)
{
    const QString file = pack + QStringLiteral("/Channels.xml");
    // The loader falls back to English without a word, so whether the pack's
    // own file can be read is found out here, the way the loader reads it.
    TiXmlDocument document;
    // Only Parsed lets the checks go on. That includes a file that TinyXML alone would take but
    // that the program's reader refuses, such as one nested beyond kMaxXmlDepth.
    if (LoadPackFile(packsRoot, pack, QStringLiteral("Channels.xml"), document) != XmlReadResult::Parsed) {
        problems << file + QStringLiteral(": cannot be read; the program would show English");
        return;
    }
    ChannelLists names;
    ChannelLists descriptions;
    ChannelLists englishNames;
    ChannelLists englishDescriptions;
    // Each list holds one QStringList per catalogue table, indexed by the table's number less one.
    LoadChannels(pack, names, descriptions, packsRoot);
    // The English pack's own faults are reported when it is checked itself.
    LoadChannels(kFallbackLanguage, englishNames, englishDescriptions, packsRoot);

    for (const CatalogueTable& table : kCatalogueTables) {
        const auto& tableNames = names[table.number - 1];
        const auto& tableDescriptions = descriptions[table.number - 1];
        const auto& tableEnglishNames = englishNames[table.number - 1];
        const QString where = file + QStringLiteral(": ") + QString::fromLatin1(table.elementName);
        // A wrong count is reported, and the channels that are there are still checked.
        if (tableNames.size() != table.channelCount) {
            problems << QStringLiteral("%1 holds %2 channels, not %3")
                            .arg(where)
                            .arg(tableNames.size())
                            .arg(table.channelCount);
        }
        for (qsizetype channel = 0; channel < tableNames.size(); ++channel) {
            const QString& name = tableNames.at(channel);
            const QString nameProblem = ChannelTextProblem(name, "name", kMaxChannelNameUnits);
            // A name is compared with English only when it is usable and English has a channel at
            // that position. A name that is empty or cut is therefore not also reported as
            // different.
            if (!nameProblem.isEmpty()) {
                problems << QStringLiteral("%1 channel %2 %3").arg(where).arg(channel).arg(nameProblem);
            } else if (channel < tableEnglishNames.size() && name != tableEnglishNames.at(channel)) {
                // Names are proper names; only descriptions are translated.
                problems << QStringLiteral("%1 channel %2 is named \"%3\", but \"%4\" in English")
                                .arg(where)
                                .arg(channel)
                                .arg(name, tableEnglishNames.at(channel));
            }
            // Descriptions are checked for emptiness and length only, because they are the
            // translated part.
            const QString descriptionProblem =
                ChannelTextProblem(tableDescriptions.at(channel), "description", kMaxChannelDescriptionUnits);
            if (!descriptionProblem.isEmpty())
                problems << QStringLiteral("%1 channel %2 %3").arg(where).arg(channel).arg(descriptionProblem);
        }
    }
}

void CheckFlag(const QString& flagsRoot, const QString& pack, QStringList& problems)
{
    const QString file = pack + QStringLiteral("/Flag.ico");
    const QString path = flagsRoot + QLatin1Char('/') + file;
    // A missing path and a folder of that name both count as not found.
    if (!QFileInfo(path).isFile()) {
        problems << file + QStringLiteral(": not found");
        return;
    }
    QImageReader reader(path);
    QStringList sizes;
    // An icon file can hold several images. The flag passes on the first one that is square and at
    // least kSmallestFlag wide. Each other image's size is kept for the report.
    for (;;) {
        const QImage image = reader.read();
        // A null image ends the loop. If it is the first read, sizes stays empty and the file
        // counts as no image at all.
        if (image.isNull())
            break;
        if (image.width() == image.height() && image.width() >= kSmallestFlag)
            return;
        sizes << QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
        if (!reader.jumpToNextImage())
            break;
    }
    // No image read means the file is not an image. Otherwise it holds only images of the wrong
    // shape or size, such as "8x8" or "32x16".
    if (sizes.isEmpty())
        problems << file + QStringLiteral(": cannot be read as an image");
    else
        problems << QStringLiteral("%1: holds no square image of %2x%2 or larger, only %3")
                        .arg(file)
                        .arg(kSmallestFlag)
                        .arg(sizes.join(QStringLiteral(", ")));
}

// Everything wrong with one pack as the program would meet it: texts and
// channels from <packsRoot>/<pack>, the flag from <flagsRoot>/<pack>. Channel
// names are compared with the English pack under packsRoot.
QStringList CheckLanguagePack(const QString& packsRoot, const QString& flagsRoot, const QString& pack)
{
    // The checks run in file order, Main.xml, Channels.xml and Flag.ico, so the problems of
    // several files come out in that order.
    QStringList problems;
    CheckTexts(packsRoot, pack, problems);
    CheckChannels(packsRoot, pack, problems);
    CheckFlag(flagsRoot, pack, problems);
    return problems;
}

// One problem per line, so a failing test shows each on its own line and a whole list compares as
// one string.
std::string Lines(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

// --- the shipped packs -----------------------------------------------------------------

struct ShippedPack {
    QString name;
};

void PrintTo(const ShippedPack& pack, std::ostream* out) { *out << pack.name.toStdString(); }

std::vector<ShippedPack> ShippedPacks()
{
    std::vector<ShippedPack> packs;
    // Every subfolder of the shipped languages folder counts as a pack, sorted by name so the test
    // list stays in the same order.
    for (const QString& name : QDir(kShippedPacks).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        packs.push_back({name});
    return packs;
}

TEST(ShippedPacksTest, IncludeTheEnglishPack)
{
    bool found = false;
    // The English pack is the fallback the checks compare channel names with, and what the program
    // shows when a pack cannot be read.
    for (const ShippedPack& pack : ShippedPacks())
        found = found || pack.name == kFallbackLanguage;
    EXPECT_TRUE(found) << kShippedPacks.toStdString();
}

// What the checker holds the packs against: every entry of an optional
// section is named once and has English words, and no section takes the name
// of another one.
TEST(OptionalSectionsTest, EachEntryHasANameOfItsOwnAndEnglishWords)
{
    // The set starts with the required sections' names, so an optional section that reuses one of
    // them fails to insert, as a repeat of another optional section does.
    std::set<std::string> sections(kSectionElementNames.begin(), kSectionElementNames.end());
    for (const PackSection* section : kOptionalSections) {
        EXPECT_TRUE(sections.insert(section->name).second) << section->name << " names two sections";
        std::set<std::string> names;
        for (const NamedText& entry : section->entries) {
            EXPECT_TRUE(names.insert(entry.name).second) << section->name << ": " << entry.name << " is named twice";
            // An entry without English words would leave the checker nothing to hold a
            // translation's placeholders against.
            EXPECT_NE(std::string(entry.english), "") << section->name << ": " << entry.name;
        }
    }
}

class ShippedPackTest : public testing::TestWithParam<ShippedPack> {};

TEST_P(ShippedPackTest, PassesEveryCheck)
{
    // Texts and channels come from the source tree, flags from the build, as the two folders'
    // comment above says.
    const QStringList problems = CheckLanguagePack(kShippedPacks, kBuiltPacks, GetParam().name);
    EXPECT_TRUE(problems.isEmpty()) << Lines(problems) << "\n(packs from " << kShippedPacks.toStdString()
                                    << ", flags from " << kBuiltPacks.toStdString() << ')';
}

// The build draws each flag at both sizes the dialog may ask for, filling the
// square's top and bottom margins with nothing.
TEST_P(ShippedPackTest, BuiltFlagHoldsBothSizesOnTransparentGround)
{
    QImageReader reader(kBuiltPacks + QLatin1Char('/') + GetParam().name + QStringLiteral("/Flag.ico"));
    // The flag must hold exactly two images: index 0 is 16 pixels and index 1 is 32.
    ASSERT_EQ(reader.imageCount(), 2) << reader.errorString().toStdString();
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(reader.jumpToImage(size == 16 ? 0 : 1));
        const QImage image = reader.read();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Both corners must be fully transparent, because the margins above and below the drawn
        // flag are left empty. The centre must be fully opaque.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

// ShippedPacks() is called when the suite is set up, so a pack added to the source tree is picked
// up by the next run without a change here.
INSTANTIATE_TEST_SUITE_P(Packs, ShippedPackTest, testing::ValuesIn(ShippedPacks()),
                         [](const testing::TestParamInfo<ShippedPack>& row) {
                             return test::PackTestName(row.param.name);
                         });

// --- the checker on broken packs ---------------------------------------------------------

// A pack the checker passes: every section at its smallest size with a mnemonic
// of its own per entry, every table at its count.
struct PackModel {
    // The required sections' entries, in section order.
    std::array<QStringList, kSectionCount> sections;
    std::map<QString, std::map<QString, QString>> named;  // optional section -> entry -> text
    std::array<QStringList, kTableCount> names;
    std::array<QStringList, kTableCount> descriptions;
    // Files written as these bytes instead; empty bytes leave the file out.
    std::map<QString, QByteArray> replacedFiles;
};

// Each entry is "&", a letter counting up from A, a space and its number, so entry 0 is "&A 0" and
// entry 5 is "&F 5". Every entry has its own mnemonic, and every entry of the model pack is short
// enough for its room.
PackModel IntactPack()
{
    PackModel pack;
    for (int number = 0; number < kSectionCount; ++number) {
        for (int entry = 0; entry < kSectionMinimumEntries[number]; ++entry)
            pack.sections[number] << QStringLiteral("&%1 %2").arg(QChar(u'A' + entry)).arg(entry);
    }
    for (const PackSection* section : kOptionalSections) {
        // The optional sections get their English words. These keep every placeholder and name, so
        // they raise no problem.
        for (const NamedText& entry : section->entries)
            pack.named[QString::fromLatin1(section->name)][QString::fromLatin1(entry.name)] = QString::fromUtf8(entry.english);
    }
    for (const CatalogueTable& table : kCatalogueTables) {
        for (int channel = 0; channel < table.channelCount; ++channel) {
            // Names such as "Channel 13.56" are the same in every model pack, so the English pack
            // and the broken one agree unless a case changes one.
            pack.names[table.number - 1] << QStringLiteral("Channel %1.%2").arg(table.number).arg(channel);
            pack.descriptions[table.number - 1] << QStringLiteral("About %1.%2").arg(table.number).arg(channel);
        }
    }
    return pack;
}

QByteArray MainXml(const PackModel& pack)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n");
    for (int number = 0; number < kSectionCount; ++number) {
        xml += QStringLiteral("<%1>\n").arg(SectionName(number));
        for (const QString& text : pack.sections[number])
            xml += QStringLiteral("<Item>%1</Item>\n").arg(text.toHtmlEscaped());
        xml += QStringLiteral("</%1>\n").arg(SectionName(number));
    }
    // The map keeps the optional sections in name order. Each entry is written as an element named
    // by the entry's name.
    for (const auto& [section, entries] : pack.named) {
        xml += QStringLiteral("<%1>\n").arg(section);
        for (const auto& [name, text] : entries)
            xml += QStringLiteral("<%1>%2</%1>\n").arg(name, text.toHtmlEscaped());
        xml += QStringLiteral("</%1>\n").arg(section);
    }
    return (xml + QStringLiteral("</Language>\n")).toUtf8();
}

QByteArray ChannelsXml(const PackModel& pack)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Channels>\n");
    for (const CatalogueTable& table : kCatalogueTables) {
        const QStringList& names = pack.names[table.number - 1];
        const QStringList& descriptions = pack.descriptions[table.number - 1];
        xml += QStringLiteral("<%1>\n").arg(QLatin1String(table.elementName));
        for (qsizetype channel = 0; channel < names.size(); ++channel) {
            xml += QStringLiteral("<Channel name=\"%1\" description=\"%2\"/>\n")
                       .arg(names.at(channel).toHtmlEscaped(), descriptions.value(channel).toHtmlEscaped());
        }
        xml += QStringLiteral("</%1>\n").arg(QLatin1String(table.elementName));
    }
    return (xml + QStringLiteral("</Channels>\n")).toUtf8();
}

QByteArray IconFile(int width, int height)
{
    // A solid, opaque image written into memory with Qt's ico writer. It passes or fails the flag
    // check by its size alone.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "ico").write(image);
    return bytes;
}

void WritePack(const test::LanguageFolder& folder, const QString& name, const PackModel& pack)
{
    std::map<QString, QByteArray> files = {
        {QStringLiteral("Main.xml"), MainXml(pack)},
        {QStringLiteral("Channels.xml"), ChannelsXml(pack)},
        {QStringLiteral("Flag.ico"), IconFile(kSmallestFlag, kSmallestFlag)},
    };
    for (const auto& [file, bytes] : pack.replacedFiles)
        files[file] = bytes;
    for (const auto& [file, bytes] : files) {
        if (!bytes.isEmpty())
            folder.write(name, file, bytes);
    }
}

struct BrokenPackCase {
    const char* name;
    std::function<void(PackModel&)> breakPack;
    QStringList expected;
};

void PrintTo(const BrokenPackCase& c, std::ostream* out) { *out << c.name; }

QStringList& Entries(PackModel& pack, Section section) { return pack.sections[static_cast<int>(section)]; }

class BrokenPackTest : public testing::TestWithParam<BrokenPackCase> {};

TEST_P(BrokenPackTest, IsReportedWithPackFileAndPosition)
{
    test::LanguageFolder folder;
    // The English pack is written first. CheckChannels compares names with it, and the loader may
    // fall back to it.
    WritePack(folder, kFallbackLanguage, IntactPack());
    PackModel broken = IntactPack();
    GetParam().breakPack(broken);
    WritePack(folder, QStringLiteral("Broken"), broken);

    // Pixels depend on the font; the cases name the texts and rooms.
    QStringList problems = CheckLanguagePack(folder.root(), folder.root(), QStringLiteral("Broken"));
    // Every pixel count becomes "# pixels", so only the texts and rooms named in a report are
    // compared.
    problems.replaceInStrings(QRegularExpression(QStringLiteral("\\d+ pixels")), QStringLiteral("# pixels"));
    EXPECT_EQ(Lines(problems), Lines(GetParam().expected));
}

// 500 units longer than the loader reads, to show that a longer text is cut to the limit.
const QString kLongText = QString(kMaxLanguageTextUnits + 500, u'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPackTest,
    testing::Values(
        BrokenPackCase{"intact", [](PackModel&) {}, {}},
        // Texts of Main.xml
        BrokenPackCase{"empty_entry", [](PackModel& p) { Entries(p, Section::MainMenu)[7] = QString(); },
                       {"Broken/Main.xml: MainMenu entry 7 is empty"}},
        BrokenPackCase{"blank_entry", [](PackModel& p) { Entries(p, Section::Groups)[11] = QStringLiteral("  "); },
                       {"Broken/Main.xml: Groups entry 11 is empty"}},
        BrokenPackCase{"too_few_entries",
                       [](PackModel& p) { Entries(p, Section::LanguagesDialog).removeLast(); },
                       {"Broken/Main.xml: LanguagesDialog holds 3 entries, at least 4 needed"}},
        BrokenPackCase{"section_without_entries", [](PackModel& p) { Entries(p, Section::Countries).clear(); },
                       {"Broken/Main.xml: Countries holds 0 entries, at least 7 needed"}},
        BrokenPackCase{"text_at_the_limit",
                       [](PackModel& p) {
                           // A text of exactly the limit is reported as probably cut, like a
                           // longer one.
                           Entries(p, Section::AboutDialog)[3] = kLongText.left(kMaxLanguageTextUnits);
                       },
                       {"Broken/Main.xml: AboutDialog entry 3 is 1999 units long, probably cut at the limit of 1999"}},
        BrokenPackCase{"text_over_the_limit",
                       [](PackModel& p) { Entries(p, Section::DonateDialog)[2] = kLongText; },
                       {"Broken/Main.xml: DonateDialog entry 2 is 1999 units long, probably cut at the limit of 1999"}},
        BrokenPackCase{"unreadable_main_file",
                       [](PackModel& p) { p.replacedFiles[QStringLiteral("Main.xml")] = "<Language><MainMenu>"; },
                       {"Broken/Main.xml: cannot be read; the program would show English"}},
        BrokenPackCase{"missing_main_file",
                       [](PackModel& p) { p.replacedFiles[QStringLiteral("Main.xml")] = QByteArray(); },
                       {"Broken/Main.xml: cannot be read; the program would show English"}},
        // Optional sections, by entry name
        BrokenPackCase{"optional_entry_of_no_known_name",
                       [](PackModel& p) { p.named[QStringLiteral("Player")][QStringLiteral("Plya")] = QStringLiteral("x"); },
                       {"Broken/Main.xml: Player has an entry Plya that is no text of the section"}},
        BrokenPackCase{"translation_drops_a_placeholder",
                       [](PackModel& p) {
                           // The English words of this entry hold {percent}. Plain "Buffering"
                           // leaves it out.
                           p.named[QStringLiteral("Player")][QStringLiteral("Buffering")] = QStringLiteral("Buffering");
                       },
                       {"Broken/Main.xml: Player entry Buffering drops {percent}"}},
        BrokenPackCase{"translation_adds_a_placeholder",
                       [](PackModel& p) {
                           // {time} is also in the English words and passes. Only {country}, which
                           // the English does not have, is reported.
                           p.named[QStringLiteral("StreamCheck")][QStringLiteral("NotInYourCountry")] =
                               QStringLiteral("Blocked in {country}, checked {time}");
                       },
                       {"Broken/Main.xml: StreamCheck entry NotInYourCountry adds {country}, which nothing fills in"}},
        BrokenPackCase{"optional_entry_missing",
                       [](PackModel& p) { p.named[QStringLiteral("Television")].erase(QStringLiteral("FindHint")); },
                       {"Broken/Main.xml: Television lacks FindHint; it would show in English"}},
        BrokenPackCase{"optional_section_missing", [](PackModel& p) { p.named.erase(QStringLiteral("Television")); },
                       {"Broken/Main.xml: has no Television section; its texts would show in English"}},
        // Texts in rooms the windows do not widen
        BrokenPackCase{"play_caption_pushes_the_favourites_bar_out",
                       [](PackModel& p) {
                           // Longer than the room the favourites bar leaves the play button at the
                           // default font.
                           Entries(p, Section::ChannelsDialog)[3] = QStringLiteral("Riproduci canale");
                       },
                       {"Broken/Main.xml: ChannelsDialog entry 3 needs # pixels in the play button beside the "
                        "favourites bar at the channel window's default width, which has # pixels"}},
        BrokenPackCase{"tabs_wider_than_the_window_together",
                       [](PackModel& p) {
                           // Neither caption need be too wide alone. Together with two tab
                           // paddings they exceed the tab strip.
                           Entries(p, Section::ChannelsDialog)[1] = QStringLiteral("Catalogue of channels");
                           Entries(p, Section::ChannelsDialog)[2] = QStringLiteral("My favourites");
                       },
                       {"Broken/Main.xml: ChannelsDialog entry 1 and ChannelsDialog entry 2 needs # pixels in the "
                        "two tabs at the channel window's default width, which has # pixels"}},
        BrokenPackCase{"long_menu_titles",
                       [](PackModel& p) {
                           // The letters "&0" to "&3" keep the mnemonics unique, so only the width
                           // is reported.
                           for (int i = 0; i < 4; ++i)
                               Entries(p, Section::MainMenu)[i] = QStringLiteral("&%1 very long menu title").arg(i);
                       },
                       {"Broken/Main.xml: MainMenu entry 0 and MainMenu entry 1 and MainMenu entry 2 and MainMenu "
                        "entry 3 needs # pixels in the menu bar at the main window's default width, which has # "
                        "pixels"}},
        BrokenPackCase{"long_cancel_button",
                       [](PackModel& p) {
                           Entries(p, Section::LanguagesDialog)[3] = QStringLiteral("Cancel and close");
                       },
                       {"Broken/Main.xml: LanguagesDialog entry 3 needs # pixels in the language dialog's Cancel "
                        "button, which has # pixels"}},
        // Mnemonics: unique within a menu, whatever their case
        BrokenPackCase{"mnemonic_repeated_in_the_menu_bar_other_case",
                       [](PackModel& p) { Entries(p, Section::MainMenu)[3] = QStringLiteral("&already"); },
                       {"Broken/Main.xml: MainMenu entry 3 repeats the mnemonic \"a\" of entry 0"}},
        BrokenPackCase{"mnemonic_repeated_in_a_menu",
                       [](PackModel& p) { Entries(p, Section::MainMenu)[9] = QStringLiteral("&Fit"); },
                       {"Broken/Main.xml: MainMenu entry 9 repeats the mnemonic \"F\" of entry 5"}},
        BrokenPackCase{"mnemonic_repeated_in_the_context_menu",
                       [](PackModel& p) { Entries(p, Section::ContexMenu)[9] = QStringLiteral("Fish &&&b"); },
                       {"Broken/Main.xml: ContexMenu entry 9 repeats the mnemonic \"b\" of entry 1"}},
        BrokenPackCase{"same_mnemonic_in_different_menus",
                       [](PackModel& p) {
                           // Each letter repeats one from another menu group, so no report is
                           // expected.
                           Entries(p, Section::MainMenu)[4] = QStringLiteral("&D");   // as bar entry 3
                           Entries(p, Section::MainMenu)[10] = QStringLiteral("&F");  // as entry 5
                           Entries(p, Section::MainMenu)[14] = QStringLiteral("&l");  // as entry 11
                       },
                       {}},
        BrokenPackCase{"double_ampersand_is_no_mnemonic",
                       [](PackModel& p) {
                           // Both texts have no mnemonic left after the "&&" is skipped, so
                           // entries 1 and 2 no longer clash with anything.
                           Entries(p, Section::ContexMenu)[1] = QStringLiteral("R&&D");
                           Entries(p, Section::ContexMenu)[2] = QStringLiteral("&&Co");
                       },
                       {}},
        // Channels.xml
        BrokenPackCase{"table_too_short",
                       [](PackModel& p) {
                           // Index 7 is table number 8. The name and the description are removed
                           // together, so the count alone is wrong.
                           p.names[7].removeLast();
                           p.descriptions[7].removeLast();
                       },
                       {"Broken/Channels.xml: Kids holds 3 channels, not 4"}},
        BrokenPackCase{"table_too_long",
                       [](PackModel& p) {
                           p.names[9] << QStringLiteral("Extra");
                           p.descriptions[9] << QStringLiteral("One too many");
                       },
                       {"Broken/Channels.xml: Other holds 8 channels, not 7"}},
        BrokenPackCase{"empty_name", [](PackModel& p) { p.names[8][2] = QString(); },
                       {"Broken/Channels.xml: Sport channel 2 has an empty name"}},
        BrokenPackCase{"empty_description", [](PackModel& p) { p.descriptions[3][30] = QStringLiteral(" "); },
                       {"Broken/Channels.xml: News channel 30 has an empty description"}},
        BrokenPackCase{"name_differs_from_english",
                       [](PackModel& p) { p.names[12][56] = QStringLiteral("Kanal & Co"); },
                       {"Broken/Channels.xml: Germany channel 56 is named \"Kanal & Co\", but \"Channel 13.56\" in "
                        "English"}},
        BrokenPackCase{"name_at_the_limit", [](PackModel& p) { p.names[0][0] = QString(kMaxChannelNameUnits, u'n'); },
                       {"Broken/Channels.xml: Music channel 0 has a name of 999 units, probably cut at the limit "
                        "of 999"}},
        BrokenPackCase{"description_over_the_limit",
                       [](PackModel& p) { p.descriptions[16][41] = QString(kMaxChannelDescriptionUnits + 1, u'd'); },
                       {"Broken/Channels.xml: Spain channel 41 has a description of 4999 units, probably cut at "
                        "the limit of 4999"}},
        BrokenPackCase{"unreadable_channels_file",
                       [](PackModel& p) { p.replacedFiles[QStringLiteral("Channels.xml")] = "<Channels><Music>"; },
                       {"Broken/Channels.xml: cannot be read; the program would show English"}},
        // Well-formed, so TinyXML alone takes it; the program's bounded reader does not.
        BrokenPackCase{"channels_file_nested_beyond_the_readers_bound",
                       [](PackModel& p) {
                           // kMaxXmlDepth + 1 nested <a> elements are put inside the root, so the
                           // file is well-formed for TinyXML but deeper than the program's reader
                           // allows.
                           p.replacedFiles[QStringLiteral("Channels.xml")] =
                               ChannelsXml(p).replace("</Channels>", QByteArray("<a>").repeated(kMaxXmlDepth + 1) +
                                                                          QByteArray("</a>").repeated(kMaxXmlDepth + 1) +
                                                                          "</Channels>");
                       },
                       {"Broken/Channels.xml: cannot be read; the program would show English"}},
        BrokenPackCase{"missing_channels_file",
                       [](PackModel& p) { p.replacedFiles[QStringLiteral("Channels.xml")] = QByteArray(); },
                       {"Broken/Channels.xml: cannot be read; the program would show English"}},
        // Flag.ico
        BrokenPackCase{"missing_flag",
                       [](PackModel& p) { p.replacedFiles[QStringLiteral("Flag.ico")] = QByteArray(); },
                       {"Broken/Flag.ico: not found"}},
        BrokenPackCase{"flag_not_an_image",
                       [](PackModel& p) { p.replacedFiles[QStringLiteral("Flag.ico")] = "not an icon"; },
                       {"Broken/Flag.ico: cannot be read as an image"}},
        BrokenPackCase{"flag_too_small",
                       [](PackModel& p) { p.replacedFiles[QStringLiteral("Flag.ico")] = IconFile(8, 8); },
                       {"Broken/Flag.ico: holds no square image of 16x16 or larger, only 8x8"}},
        BrokenPackCase{"flag_not_square",
                       [](PackModel& p) { p.replacedFiles[QStringLiteral("Flag.ico")] = IconFile(32, 16); },
                       {"Broken/Flag.ico: holds no square image of 16x16 or larger, only 32x16"}},
        // Faults in several files are all reported, in file order.
        BrokenPackCase{"faults_in_every_file",
                       [](PackModel& p) {
                           // One fault in each file. The expected list shows the order the checks
                           // run in.
                           Entries(p, Section::ChannelsDialog)[0] = QString();
                           p.names[14][20] = QString();
                           p.replacedFiles[QStringLiteral("Flag.ico")] = "?";
                       },
                       {"Broken/Main.xml: ChannelsDialog entry 0 is empty",
                        "Broken/Channels.xml: UK channel 20 has an empty name",
                        "Broken/Flag.ico: cannot be read as an image"}}),
    [](const testing::TestParamInfo<BrokenPackCase>& row) { return row.param.name; });

}  // namespace
}  // namespace vantelo
