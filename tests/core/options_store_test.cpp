// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <tinyxml.h>

#include "core/app/option_declarations.h"
#include "core/app/options_store.h"
#include "core/platform/atomic_file.h"
#include "core/platform/xml_file.h"
#include "support/file_bytes.h"

namespace vantelo {
namespace {

using test::ReadBytes;

// Options of the kinds a later change will declare, beside the real one.
constexpr IntegerOption kNumber{"Number", 7, -5, 500};
constexpr TextOption kName{"Name", "none", 5};
constexpr TextOption kNote{"Note", "", 64};

void WriteBytes(const QString& path, const QByteArray& content)
{
    ASSERT_TRUE(test::WriteBytes(path, content));
}

// Differs from the defaults in every option, so that a failed load that
// touched them shows.
Options Untouched()
{
    Options options;
    options.Set(kChannelWindowTab, 1);
    options.Set(kNumber, 100);
    options.Set(kName, QStringLiteral("kept"));
    return options;
}

// The tree under an element as TinyXML prints it, to compare two trees.
std::string TreeText(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.Str();
}

// A folder of its own, and the Options.xml in it.
class OptionsFolder {
public:
    QString path() const { return m_dir.filePath(kOptionsFileName); }

    Options Load() const
    {
        Options options;
        EXPECT_TRUE(LoadOptions(path(), options)) << ReadBytes(path()).left(300).constData();
        return options;
    }

    // Saves, then reads what was saved.
    Options SaveAndLoad(const Options& options) const
    {
        EXPECT_TRUE(SaveOptions(path(), options));
        return Load();
    }

private:
    QTemporaryDir m_dir;
};

// --- the declarations ---------------------------------------------------------------

TEST(OptionDeclarationTest, NamesArePlainXmlNames)
{
    for (const char* name : {"ChannelWindowTab", "_x", "a1", "last-channel.audio"})
        EXPECT_TRUE(IsOptionName(name)) << name;
    for (const char* name : {"", "1st", "-a", ".a", "a b", "a:b", "a/b", "\xC3\xA9t\xC3\xA9", "a>"})
        EXPECT_FALSE(IsOptionName(name)) << name;
}

TEST(OptionDeclarationTest, TextDefaultsAreMeasuredInUtf16Units)
{
    EXPECT_EQ(Utf16Units(""), 0);
    EXPECT_EQ(Utf16Units("abc"), 3);
    EXPECT_EQ(Utf16Units("\xC3\xA9t\xC3\xA9"), 3);   // two-byte sequences: one unit each
    EXPECT_EQ(Utf16Units("\xF0\x9F\x93\xBA!"), 3);  // beyond the BMP: a surrogate pair
}

// --- reading -----------------------------------------------------------------------

struct OptionsFileCase {
    const char* name;
    std::optional<QByteArray> content;  // nullopt: no file at all
    bool loads;
    int tab = 0;
    int number = 7;
    QString text = QStringLiteral("none");
};

void PrintTo(const OptionsFileCase& c, std::ostream* out) { *out << c.name; }

class OptionsFileTest : public testing::TestWithParam<OptionsFileCase> {};

TEST_P(OptionsFileTest, ReadsOrLeavesTheOptions)
{
    const OptionsFileCase& c = GetParam();
    OptionsFolder folder;
    if (c.content)
        WriteBytes(folder.path(), *c.content);
    Options options = Untouched();

    EXPECT_EQ(LoadOptions(folder.path(), options), c.loads);

    const Options untouched = Untouched();
    EXPECT_EQ(options.Get(kChannelWindowTab), c.loads ? c.tab : untouched.Get(kChannelWindowTab));
    EXPECT_EQ(options.Get(kNumber), c.loads ? c.number : untouched.Get(kNumber));
    EXPECT_EQ(options.Get(kName), c.loads ? c.text : untouched.Get(kName));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsFileTest,
    testing::Values(
        OptionsFileCase{"no_file_is_the_first_start", std::nullopt, true},
        OptionsFileCase{"as_written",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Options>\n"
                        "    <ChannelWindowTab value=\"1\" />\n    <Number value=\"-5\" />\n"
                        "    <Name value=\"abc\" />\n</Options>\n",
                        true, 1, -5, QStringLiteral("abc")},
        OptionsFileCase{"by_name_in_any_order_among_other_entries",
                        "<Options><Other x='1'><Number value='9'/></Other><!-- note -->text"
                        "<Name value='x'/><Number value='3'/><ChannelWindowTab value='1'/></Options>",
                        true, 1, 3, QStringLiteral("x")},
        OptionsFileCase{"the_first_of_two_elements_counts",
                        "<Options><Number value='4'/><Number value='5'/></Options>", true, 0, 4},
        OptionsFileCase{"missing_values_read_as_the_defaults",
                        "<Options><ChannelWindowTab/><Number other='1'/><Name/></Options>", true},
        OptionsFileCase{"an_empty_text_is_a_value", "<Options><Name value=''/></Options>", true, 0, 7, QString()},
        OptionsFileCase{"value_in_element_text_is_not_read",
                        "<Options><ChannelWindowTab>1</ChannelWindowTab></Options>", true},
        OptionsFileCase{"crlf_and_byte_order_mark",
                        "\xEF\xBB\xBF<Options>\r\n<Number value='8'/>\r\n</Options>\r\n", true, 0, 8},
        OptionsFileCase{"an_empty_root", "<Options/>", true},
        OptionsFileCase{"another_root_fails", "<Settings><Number value='1'/></Settings>", false},
        OptionsFileCase{"no_root_fails", "<?xml version='1.0'?><!-- nothing -->", false},
        OptionsFileCase{"unclosed_root_fails", "<Options><Number value='1'/>", false},
        OptionsFileCase{"zero_byte_file_fails", QByteArray(), false}),
    [](const testing::TestParamInfo<OptionsFileCase>& row) { return row.param.name; });

struct ValueCase {
    const char* name;
    QByteArray value;  // as it stands between the quotes
    int number;        // kNumber: -5 to 500, default 7
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class IntegerValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(IntegerValueTest, ReadsTheNumberOrTheDefault)
{
    OptionsFolder folder;
    WriteBytes(folder.path(), "<Options><Number value=\"" + GetParam().value + "\"/></Options>");
    EXPECT_EQ(folder.Load().Get(kNumber), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerValueTest,
    testing::Values(ValueCase{"plain", "42", 42}, ValueCase{"least", "-5", -5}, ValueCase{"most", "500", 500},
                    ValueCase{"white_space_around", " \t42 ", 42}, ValueCase{"plus_sign", "+42", 42},
                    ValueCase{"character_reference", "&#x34;2", 42}, ValueCase{"below_the_bounds", "-6", 7},
                    ValueCase{"above_the_bounds", "501", 7}, ValueCase{"beyond_64_bits", "99999999999999999999", 7},
                    ValueCase{"empty", "", 7}, ValueCase{"trailing_letters", "1x", 7}, ValueCase{"hexadecimal", "0x1", 7},
                    ValueCase{"decimal_point", "1.0", 7}, ValueCase{"two_signs", "+-1", 7},
                    ValueCase{"space_inside", "4 2", 7}),
    [](const testing::TestParamInfo<ValueCase>& row) { return row.param.name; });

struct TextCase {
    const char* name;
    QByteArray value;  // as it stands between the quotes
    QString text;      // kName: at most 5 units
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TextValueTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextValueTest, ReadsTheTextWithinItsLimit)
{
    OptionsFolder folder;
    WriteBytes(folder.path(), "<Options><Name value=\"" + GetParam().value + "\"/></Options>");
    EXPECT_EQ(folder.Load().Get(kName), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextValueTest,
    testing::Values(TextCase{"plain", "abc", QStringLiteral("abc")},
                    TextCase{"white_space_is_kept", " a  b", QStringLiteral(" a  b")},
                    TextCase{"entities", "&lt;&amp;&quot;&#xE9;", QString::fromUtf8("<&\"\xC3\xA9")},
                    TextCase{"cut_at_the_limit", "abcdefgh", QStringLiteral("abcde")},
                    TextCase{"pair_that_fits", "abc\xF0\x9F\x93\xBA", QString::fromUtf8("abc\xF0\x9F\x93\xBA")},
                    TextCase{"pair_not_split_at_the_limit", "abcd\xF0\x9F\x93\xBA", QStringLiteral("abcd")},
                    TextCase{"bytes_that_are_not_utf8", "a\xFF" "b", QStringLiteral("a\uFFFDb")},
                    TextCase{"leading_byte_order_mark_is_a_character", "&#xFEFF;x", QStringLiteral("\uFEFFx")}),
    [](const testing::TestParamInfo<TextCase>& row) { return row.param.name; });

// --- setting and saving ----------------------------------------------------------------

TEST(OptionsTest, SetValuesOutOfBoundsReadAsTheDefault)
{
    Options options;
    options.Set(kNumber, 500);
    EXPECT_EQ(options.Get(kNumber), 500);
    options.Set(kNumber, 501);
    EXPECT_EQ(options.Get(kNumber), 7);
    options.Set(kName, QString::fromUtf8("abcd\xF0\x9F\x93\xBA"));
    EXPECT_EQ(options.Get(kName), QStringLiteral("abcd"));
}

TEST(SaveOptionsTest, TheProgramsOptionsAreWrittenExactly)
{
    OptionsFolder folder;
    Options options;
    options.Set(kChannelWindowTab, 1);

    ASSERT_TRUE(SaveOptions(folder.path(), options));

    EXPECT_EQ(ReadBytes(folder.path()), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                                   "<Options>\n"
                                                   "    <ChannelWindowTab value=\"1\" />\n"
                                                   "</Options>\n"));
}

struct SavedTextCase {
    const char* name;
    QString text;
    QString readBack;
};

void PrintTo(const SavedTextCase& c, std::ostream* out) { *out << c.name; }

class SavedTextTest : public testing::TestWithParam<SavedTextCase> {};

// Texts that TinyXML's own printer would write so that they read back
// differently, or not at all.
TEST_P(SavedTextTest, ReadsBackAsSet)
{
    OptionsFolder folder;
    Options options;
    options.Set(kNote, GetParam().text);
    EXPECT_EQ(folder.SaveAndLoad(options).Get(kNote), GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedTextTest,
    testing::Values(
        SavedTextCase{"markup", QStringLiteral("<a href=\"x\">&amp;</a> 'q'"),
                      QStringLiteral("<a href=\"x\">&amp;</a> 'q'")},
        SavedTextCase{"what_looks_like_a_reference", QStringLiteral("&#x41; &#x"), QStringLiteral("&#x41; &#x")},
        SavedTextCase{"white_space", QStringLiteral("  two  spaces \t\r\n "), QStringLiteral("  two  spaces \t\r\n ")},
        SavedTextCase{"zero_character", QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
                      QStringLiteral("a\uFFFDb")},
        SavedTextCase{"byte_order_mark", QStringLiteral("\uFEFFx"), QStringLiteral("\uFEFFx")},
        SavedTextCase{"lone_surrogate", QStringLiteral("a") + QChar(0xD800), QStringLiteral("a?")},
        SavedTextCase{"cut_at_the_limit", QString(70, QLatin1Char('x')), QString(64, QLatin1Char('x'))}),
    [](const testing::TestParamInfo<SavedTextCase>& row) { return row.param.name; });

// What a newer version or a hand edit put in the file stays, in its place; the
// option the program sets replaces its own element there.
const QByteArray kFileWithOtherEntries = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                         "<Options version=\"2\">\n"
                                         "    <!-- a note -->\n"
                                         "    <FutureOption value=\"x\" mode=\"fast\">\n"
                                         "        <Part id=\"1\">text of a part</Part>\n"
                                         "        <![CDATA[<raw> & stuff]]>\n"
                                         "    </FutureOption>\n"
                                         "    <ChannelWindowTab value=\"0\" extra=\"only while unset\" />\n"
                                         "    loose text\n"
                                         "    <!DOCTYPE unknown>\n"
                                         "    <Number value=\"12\" />\n"
                                         "</Options>\n";

TEST(SaveOptionsTest, ReadingAndSavingChangesNothing)
{
    OptionsFolder folder;
    WriteBytes(folder.path(), kFileWithOtherEntries);

    ASSERT_TRUE(SaveOptions(folder.path(), folder.Load()));

    EXPECT_EQ(ReadBytes(folder.path()), kFileWithOtherEntries);
}

TEST(SaveOptionsTest, OtherEntriesSurviveASetOptionInTheirPlace)
{
    OptionsFolder folder;
    WriteBytes(folder.path(), "<!-- before the root: not kept -->\n" + kFileWithOtherEntries);
    Options options = folder.Load();
    options.Set(kChannelWindowTab, 1);
    options.Set(kName, QStringLiteral("new"));

    ASSERT_TRUE(SaveOptions(folder.path(), options));

    QByteArray expected = kFileWithOtherEntries;
    expected.replace("<ChannelWindowTab value=\"0\" extra=\"only while unset\" />", "<ChannelWindowTab value=\"1\" />");
    expected.replace("</Options>", "    <Name value=\"new\" />\n</Options>");
    EXPECT_EQ(ReadBytes(folder.path()), expected);
    EXPECT_EQ(folder.Load().Get(kNumber), 12);
}

struct OtherEntryCase {
    const char* name;
    QByteArray entry;    // inside <Options>
    QByteArray readBack; // what a save and a load give; the entry itself when empty
};

void PrintTo(const OtherEntryCase& c, std::ostream* out) { *out << c.name; }

class OtherEntryTest : public testing::TestWithParam<OtherEntryCase> {};

// Entries a file may hold, each written so that it reads back as it was read.
// TinyXML's own printer gets the spaces, the marks, the declaration and the
// lead bytes wrong: its reader then reads something else, or fails on the file.
TEST_P(OtherEntryTest, ReadsBackAsItWasRead)
{
    const OtherEntryCase& c = GetParam();
    OptionsFolder folder;
    WriteBytes(folder.path(), "<Options>" + c.entry + "<ChannelWindowTab value='1'/></Options>");
    const Options read = folder.Load();
    TiXmlDocument expected;
    const QByteArray expectedEntry = c.readBack.isEmpty() ? c.entry : c.readBack;
    expected.Parse(("<Options>" + expectedEntry + "<ChannelWindowTab value='1'/></Options>").constData(), nullptr,
                   TIXML_ENCODING_UTF8);
    ASSERT_FALSE(expected.Error()) << expected.ErrorDesc();

    const Options saved = folder.SaveAndLoad(read);

    EXPECT_EQ(TreeText(saved.Root()), TreeText(*expected.RootElement())) << ReadBytes(folder.path()).constData();
    EXPECT_EQ(saved.Get(kChannelWindowTab), 1);
    EXPECT_FALSE(QFile::exists(folder.path() + kUnreadableSuffix));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherEntryTest,
    testing::Values(
        OtherEntryCase{"what_looks_like_a_reference_in_a_value", "<E v='&amp;#x41; &amp;#xZ'/>", ""},
        OtherEntryCase{"what_looks_like_a_reference_in_text", "<E>&amp;#x41;</E>", ""},
        OtherEntryCase{"spaces_at_the_ends_of_text", "<E>&#x20;a&#x20;&#x20;b&#x20;</E>", ""},
        OtherEntryCase{"byte_order_mark_at_the_start_of_text", "<E>&#xFEFF;a<F/>&#xFFFE;b</E>", ""},
        OtherEntryCase{"control_characters", "<E v='a&#x9;&#x1;'>&#xA;b&#x1F;</E>", ""},
        OtherEntryCase{"text_between_elements", "a<E>b<F/>c<![CDATA[ d ]]>e</E>f", ""},
        OtherEntryCase{"comment_and_unknown_tags", "<E><!--<x>--><!DOCTYPE y><?pi z?></E>", ""},
        OtherEntryCase{"declaration_inside", "<E>a<?xml version='&amp;#x' encoding=\"'\"?>b</E>", ""},
        // Beyond what can be kept: bytes that are not UTF-8 and zero characters
        // read as U+FFFD. A lead byte takes the next bytes whatever they are,
        // here '&' and '<', which are escaped when written.
        OtherEntryCase{"lead_bytes_that_are_not_utf8", "<E v='a\xC3&lt;' w='\xFF'>\xE2<b</E>",
                       "<E v='a\xEF\xBF\xBD&amp;lt;' w='\xEF\xBF\xBD'>\xEF\xBF\xBD&lt;b</E>"},
        OtherEntryCase{"zero_characters", "<E v='a&#x0;'>&#x0;b</E>", "<E v='a&#xFFFD;'>&#xFFFD;b</E>"}),
    [](const testing::TestParamInfo<OtherEntryCase>& row) { return row.param.name; });

// --- files that cannot be read, and the bound ------------------------------------------------

struct UnreadableCase {
    const char* name;
    QByteArray content;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableOptionsTest : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableOptionsTest, IsKeptAsideAtTheFirstSave)
{
    OptionsFolder folder;
    WriteBytes(folder.path(), GetParam().content);
    Options options = Untouched();
    ASSERT_FALSE(LoadOptions(folder.path(), options));
    options.Set(kChannelWindowTab, 1);

    ASSERT_TRUE(SaveOptions(folder.path(), options));

    EXPECT_EQ(ReadBytes(folder.path() + kUnreadableSuffix), GetParam().content);
    EXPECT_EQ(folder.Load().Get(kChannelWindowTab), 1);
    // Only the first save sets it aside: the second finds a file it reads.
    WriteBytes(folder.path() + kUnreadableSuffix, "first copy");
    ASSERT_TRUE(SaveOptions(folder.path(), options));
    EXPECT_EQ(ReadBytes(folder.path() + kUnreadableSuffix), QByteArray("first copy"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableOptionsTest,
    testing::Values(UnreadableCase{"hand_edit_gone_wrong", "<Options><ChannelWindowTab value='1'></Options>"},
                    UnreadableCase{"another_root", "<Favorites><Channel name='x' id='1' icon='0'/></Favorites>"},
                    UnreadableCase{"one_byte_beyond_the_bound",
                                   "<Options>" + QByteArray(kMaxXmlFileBytes + 1 - 19, ' ') + "</Options>"}),
    [](const testing::TestParamInfo<UnreadableCase>& row) { return row.param.name; });

TEST(OptionsBoundTest, AFileIsReadUpToOneMebibyte)
{
    const QByteArray head = "<Options><ChannelWindowTab value='1'/><!-- ";
    const QByteArray tail = " --></Options>";
    for (const qint64 size : {kMaxXmlFileBytes, kMaxXmlFileBytes + 1}) {
        OptionsFolder folder;
        WriteBytes(folder.path(), head + QByteArray(size - head.size() - tail.size(), 'x') + tail);
        ASSERT_EQ(QFileInfo(folder.path()).size(), size);
        Options options;
        EXPECT_EQ(LoadOptions(folder.path(), options), size <= kMaxXmlFileBytes) << size;
        EXPECT_EQ(options.Get(kChannelWindowTab), size <= kMaxXmlFileBytes ? 1 : 0) << size;
    }
}

// A file within the bound can outgrow it when written out in full ('<' inside
// a value becomes "&lt;"). Its other entries are then left out rather than
// writing a file the next start would refuse; what the program set stays.
TEST(OptionsBoundTest, ASaveNeverWritesBeyondIt)
{
    OptionsFolder folder;
    const QByteArray grows = "<Grows v='" + QByteArray(kMaxXmlFileBytes / 3, '<') + "'/>";
    WriteBytes(folder.path(), "<Options>" + grows + "<Number value='12'/></Options>");
    Options options = folder.Load();
    options.Set(kChannelWindowTab, 1);

    ASSERT_TRUE(SaveOptions(folder.path(), options));

    EXPECT_LE(QFileInfo(folder.path()).size(), kMaxXmlFileBytes);
    const Options saved = folder.Load();
    EXPECT_EQ(saved.Get(kChannelWindowTab), 1);
    EXPECT_EQ(saved.Get(kNumber), 7);  // read, but not set by the program: left out with the rest
    EXPECT_EQ(saved.Root().FirstChildElement("Grows"), nullptr);
    EXPECT_FALSE(QFile::exists(folder.path() + kUnreadableSuffix));
}

}  // namespace
}  // namespace vantelo
