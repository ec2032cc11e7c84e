// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup of dead channels against a server on 127.0.0.1: which
// alternatives are asked, in which order and how many, what is kept of an
// address found before, and that nothing is fetched when nothing is dead.

#include <fstream>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/refresh/catalogue_refresh.h"
#include "core/refresh/public_stream_list.h"
#include "tools/probe/probe_server.h"

namespace vantelo {
namespace {

const ChannelCode kNews = MakeChannelCode(4, 0);
const ChannelCode kNewsInCountry = MakeChannelCode(15, 3);  // the same channel listed under its country
const ChannelCode kOther = MakeChannelCode(4, 1);
const ChannelCode kNoId = MakeChannelCode(5, 0);

class CatalogueRefreshTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new test::ProbeServer;
        ASSERT_TRUE(server->Start());
    }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // The lists as files of the test's folder.
    CatalogueSources Lists(const std::string& streams, const std::string& blocklist = "[]")
    {
        const std::string base = m_folder.path().toStdString();
        std::ofstream(base + "/streams.json") << streams;
        std::ofstream(base + "/blocklist.json") << blocklist;
        return {base + "/streams.json", base + "/blocklist.json"};
    }

    static std::string Entry(const std::string& channel, const std::string& path)
    {
        return R"({"channel": ")" + channel + R"(", "url": ")" + server->Url(path) + R"("})";
    }

    static RefreshLimits Limits()
    {
        RefreshLimits limits;
        limits.probe.timeout = std::chrono::seconds(5);
        return limits;
    }

    QTemporaryDir m_folder;
    const QDateTime m_now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    static test::ProbeServer* server;
};

test::ProbeServer* CatalogueRefreshTest::server = nullptr;

TEST_F(CatalogueRefreshTest, NothingDeadAsksNothing)
{
    const CatalogueSources nowhere{m_folder.filePath(QStringLiteral("none.json")).toStdString(), "/nonexistent"};
    const RefreshResult result = RefreshDeadChannels({}, {}, nowhere, Limits(), m_now);
    EXPECT_TRUE(result.listError.empty()) << "a list was asked: " << result.listError;
    EXPECT_TRUE(result.verdicts.empty());
}

TEST_F(CatalogueRefreshTest, TheFirstAlternativeThatAnswersIsFoundForEveryCodeOfTheChannel)
{
    const CatalogueSources sources = Lists("[" + Entry("News.au", "/status/404") + "," +
                                           Entry("News.au", "/ok.ts?first") + "," + Entry("News.au", "/ok.ts?second") +
                                           "," + Entry("Other.us", "/hls/variant-404.m3u8") + "]");
    const RefreshResult result = RefreshDeadChannels(
        {{"News.au", {kNews, kNewsInCountry}}, {"Other.us", {kOther}}, {"", {kNoId}}}, {}, sources, Limits(), m_now);
    EXPECT_TRUE(result.listError.empty()) << result.listError;
    ASSERT_EQ(result.found.size(), 2u);
    EXPECT_EQ(result.found.at(kNews).address, QString::fromStdString(server->Url("/ok.ts?first")));
    EXPECT_EQ(result.found.at(kNewsInCountry), result.found.at(kNews));
    EXPECT_EQ(result.found.at(kNews).foundAt, m_now);
    EXPECT_EQ(result.found.at(kNews).source, QString::fromStdString(sources.streams));
    EXPECT_EQ(result.verdicts.at(kNews), RefreshVerdict::Found);
    EXPECT_EQ(result.verdicts.at(kOther), RefreshVerdict::NoneAnswered);
    EXPECT_EQ(result.verdicts.at(kNoId), RefreshVerdict::NoAlternative);
}

TEST_F(CatalogueRefreshTest, AtMostEightAlternativesAreTried)
{
    std::string list = "[";
    for (int i = 0; i < 8; ++i)
        list += Entry("News.au", "/status/404?" + std::to_string(i)) + ",";
    list += Entry("News.au", "/ok.ts?ninth") + "]";
    const RefreshResult result = RefreshDeadChannels({{"News.au", {kNews}}}, {}, Lists(list), Limits(), m_now);
    EXPECT_TRUE(result.found.empty());
    EXPECT_EQ(result.verdicts.at(kNews), RefreshVerdict::NoneAnswered);
}

TEST_F(CatalogueRefreshTest, AnAddressFoundBeforeIsTriedFirstAndKeepsItsDateWhileItAnswers)
{
    const QDateTime earlier = m_now.addDays(-3);
    const FoundAddress before{QString::fromStdString(server->Url("/ok.ts?before")), QStringLiteral("https://r.test/"),
                              QStringLiteral("A/1"), earlier, QStringLiteral("old list")};
    const CatalogueSources sources = Lists("[" + Entry("News.au", "/ok.ts?listed") + "]");
    RefreshResult result = RefreshDeadChannels({{"News.au", {kNews}}}, {{kNews, before}}, sources, Limits(), m_now);
    EXPECT_EQ(result.found.at(kNews), before);

    // Gone: the list's alternative takes its place, dated now.
    FoundAddress gone = before;
    gone.address = QString::fromStdString(server->Url("/status/410"));
    result = RefreshDeadChannels({{"News.au", {kNews}}}, {{kNews, gone}}, sources, Limits(), m_now);
    EXPECT_EQ(result.found.at(kNews).address, QString::fromStdString(server->Url("/ok.ts?listed")));
    EXPECT_EQ(result.found.at(kNews).foundAt, m_now);

    // The lists cannot be read: the address found before is asked again and kept.
    const CatalogueSources unreadable{m_folder.filePath(QStringLiteral("none.json")).toStdString(), sources.blocklist};
    result = RefreshDeadChannels({{"News.au", {kNews}}}, {{kNews, before}}, unreadable, Limits(), m_now);
    EXPECT_FALSE(result.listError.empty());
    EXPECT_EQ(result.found.at(kNews), before);
    result = RefreshDeadChannels({{"News.au", {kNews}}}, {{kNews, gone}}, unreadable, Limits(), m_now);
    EXPECT_TRUE(result.found.empty());
    EXPECT_EQ(result.verdicts.at(kNews), RefreshVerdict::ListUnavailable);

    // Withdrawn since: it loses the address found before, though it answers.
    result = RefreshDeadChannels({{"News.au", {kNews}}}, {{kNews, before}},
                                 Lists("[" + Entry("News.au", "/ok.ts?listed") + "]", R"([{"channel": "News.au"}])"),
                                 Limits(), m_now);
    EXPECT_TRUE(result.found.empty());
    EXPECT_EQ(result.verdicts.at(kNews), RefreshVerdict::Blocklisted);

    // Withdrawn, and the stream list cannot be read: the address found before
    // is not asked again.
    const CatalogueSources blockedOnly = Lists("[", R"([{"channel": "News.au"}])");
    result = RefreshDeadChannels({{"News.au", {kNews}}}, {{kNews, before}}, blockedOnly, Limits(), m_now);
    EXPECT_FALSE(result.listError.empty());
    EXPECT_TRUE(result.found.empty());
    EXPECT_EQ(result.verdicts.at(kNews), RefreshVerdict::Blocklisted);
}

}  // namespace
}  // namespace vantelo
