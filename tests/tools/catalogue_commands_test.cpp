// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QStringList>

#include "support/catalogue_tool_run.h"
#include "support/file_bytes.h"
#include "support/language_folder.h"

namespace vantelo {
namespace {

using test::RunTool;
using test::ToolRun;

const QString kShippedPacks = QStringLiteral(VANTELO_SOURCE_DIR "/res/Languages");

TEST(CatalogueToolTest, BadArgumentsGiveOneLineAndStatusTwo)
{
    const QStringList badRuns[] = {
        {},
        {QStringLiteral("decode")},
        {QStringLiteral("decode"), QStringLiteral("18")},
        {QStringLiteral("decode"), QStringLiteral("0")},
        {QStringLiteral("decode"), QStringLiteral("-1")},
        {QStringLiteral("decode"), QStringLiteral("abc")},
        {QStringLiteral("decode"), QStringLiteral("4294967296")},
        {QStringLiteral("list"), QStringLiteral("--language")},
        {QStringLiteral("list"), QStringLiteral("--colour"), QStringLiteral("red")},
        {QStringLiteral("play")},
    };
    for (const QStringList& arguments : badRuns) {
        const ToolRun run = RunTool(arguments, kShippedPacks);
        EXPECT_EQ(run.status, kExitBadArgument) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vantelo-catalogue: ")));
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
}

TEST(CatalogueToolTest, M3uGroupsChannelsByThePacksTexts)
{
    const ToolRun run = RunTool({QStringLiteral("m3u")}, kShippedPacks);
    ASSERT_EQ(run.status, kExitOk) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 2 * 408);
    EXPECT_EQ(lines[0], QStringLiteral("#EXTM3U"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("#EXTINF:-1 tvg-id=\"")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" tvg-name=\"")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("group-title=\"Music\"")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("http")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("http")));
    EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("group-title=\"Spain\"")));
}

TEST(CatalogueToolTest, M3uCarriesEachChannelsDatabaseId)
{
    const ToolRun run = RunTool({QStringLiteral("m3u")}, kShippedPacks);
    ASSERT_EQ(run.status, kExitOk) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("#EXTINF:-1 tvg-id=\"9XJalwa.in\" tvg-name=\"9X Jalwa\" ")))
        << lines[1].toStdString();
    // The one channel the database has no id for goes out without one.
    EXPECT_EQ(run.out.count(QStringLiteral("tvg-id=\"")), 407);
}

// A pack's names once went out as they stood: a line break in a name started
// a playlist entry of the pack's choosing, and a tab a column of the listing.
TEST(CatalogueToolTest, LineBreaksInAPacksNamesAddedPlaylistEntries)
{
    test::LanguageFolder folder;
    folder.copyShipped(QStringLiteral("English"));
    QByteArray channels = test::ReadBytes(kShippedPacks + QStringLiteral("/English/Channels.xml"));
    channels.replace("name=\"9X Jalwa\"", "name=\"X&#10;http://evil/x.ts&#13;&#10;#EXTINF:-1,Y&#9;Z&#x2028;W\"");
    folder.write(QStringLiteral("English"), QStringLiteral("Channels.xml"), channels);

    const ToolRun m3u = RunTool({QStringLiteral("m3u")}, folder.root());
    ASSERT_EQ(m3u.status, kExitOk) << m3u.err.toStdString();
    const QStringList lines = m3u.out.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 1 + 2 * 408 + 1);
    EXPECT_EQ(lines[1], QStringLiteral("#EXTINF:-1 tvg-id=\"9XJalwa.in\" tvg-name=\"X http://evil/x.ts  #EXTINF:-1,Y Z W\" "
                                       "group-title=\"Music\",X http://evil/x.ts  #EXTINF:-1,Y Z W"));
    EXPECT_FALSE(m3u.out.contains(QStringLiteral("\nhttp://evil")));

    const ToolRun list = RunTool({QStringLiteral("list")}, folder.root());
    ASSERT_EQ(list.status, kExitOk);
    const QStringList rows = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(rows.size(), 408);
    EXPECT_EQ(rows[0].split(QLatin1Char('\t')).size(), 4) << rows[0].toStdString();
}

TEST(CatalogueToolTest, AMissingPackFollowsTheFallback)
{
    const QString warning = QStringLiteral("vantelo-catalogue: the language pack Klingon cannot be read; using English\n");
    const ToolRun list = RunTool({QStringLiteral("list"), QStringLiteral("--language"), QStringLiteral("Klingon")},
                             kShippedPacks);
    EXPECT_EQ(list.status, kExitOk);
    EXPECT_EQ(list.out.count(QLatin1Char('\n')), 408);
    EXPECT_EQ(list.err, warning);

    const ToolRun m3u = RunTool({QStringLiteral("m3u"), QStringLiteral("--language"), QStringLiteral("Klingon")},
                            kShippedPacks);
    EXPECT_EQ(m3u.status, kExitOk);
    EXPECT_EQ(m3u.err, warning);

    // A pack whose names can be read needs no warning for list, even without its texts.
    test::LanguageFolder folder;
    const QByteArray channels = test::ReadBytes(kShippedPacks + QStringLiteral("/English/Channels.xml"));
    folder.write(QStringLiteral("English"), QStringLiteral("Channels.xml"), channels);
    folder.write(QStringLiteral("Names"), QStringLiteral("Channels.xml"), channels);
    const ToolRun names = RunTool({QStringLiteral("list"), QStringLiteral("--language"), QStringLiteral("Names")},
                                  folder.root());
    EXPECT_EQ(names.status, kExitOk);
    EXPECT_EQ(names.err, QString());

    test::LanguageFolder empty;
    const ToolRun nothing = RunTool({QStringLiteral("list")}, empty.root());
    EXPECT_EQ(nothing.status, kExitUnreadablePack);
}

TEST(CatalogueToolTest, AShortPackIsReportedNotCrashedOn)
{
    test::LanguageFolder folder;
    folder.write(QStringLiteral("English"), QStringLiteral("Channels.xml"), "<C><Music><c name='only one'/></Music></C>");
    const ToolRun run = RunTool({QStringLiteral("list")}, folder.root());
    EXPECT_EQ(run.status, kExitUnreadablePack);
    EXPECT_TRUE(run.err.contains(QStringLiteral("lacks")));
}

}  // namespace
}  // namespace vantelo
