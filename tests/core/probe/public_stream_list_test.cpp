// SPDX-License-Identifier: GPL-3.0-or-later
// The public channel database's lists read as a stream of events: what is
// kept of the real shape, and a defined result for every hostile one.

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/refresh/public_stream_list.h"
#include "support/process_memory.h"

namespace vantelo {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File FileHolding(const std::string& text)
{
    File file(std::tmpfile());
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    return file;
}

const std::set<std::string> kWanted = {"ABCNews.au", "3sat.de"};

TEST(PublicStreamList, KeepsTheWantedChannelsStreamsInTheListsOrder)
{
    const File file = FileHolding(R"([
        {"channel": "ABCNews.au", "feed": null, "title": "ABC", "url": "https://a.test/1.m3u8",
         "http_referrer": "https://abc.test/", "user_agent": "Agent/1", "quality": "720p", "label": null},
        {"channel": "Other.us", "url": "https://o.test/1.m3u8"},
        {"channel": null, "url": "https://n.test/1.m3u8"},
        {"url": "https://n.test/2.m3u8"},
        {"channel": "ABCNews.au", "url": "http://a.test/2.ts", "referrer": "https://old.test/", "user_agent": null},
        {"channel": "ABCNews.au", "url": "https://a.test/1.m3u8"},
        {"channel": "3sat.de", "url": "HTTPS://z.test/live", "http_referrer": 5, "referrer": ["x"],
         "user_agent": {"nested": [1, 2, {"url": "https://inner.test/"}]}},
        {"channel": "3sat.de", "url": "https://z.test/bad\nline"},
        {"channel": "3sat.de", "url": "https://z.test/header", "user_agent": "Two\r\nLines: x"},
        7, "text", null, [1, 2]
    ])");
    PublicStreams streams;
    std::string error;
    ASSERT_TRUE(ReadPublicStreams(file.get(), kWanted, streams, error)) << error;
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams["ABCNews.au"], (std::vector<PublicStream>{
                                          {"https://a.test/1.m3u8", "https://abc.test/", "Agent/1"},
                                          {"http://a.test/2.ts", "https://old.test/", ""},
                                      }));
    EXPECT_EQ(streams["3sat.de"], (std::vector<PublicStream>{{"HTTPS://z.test/live", "", ""},
                                                              {"https://z.test/header", "", ""}}));
}

TEST(PublicStreamList, PlaysOnlyHttpAndHttpsAddresses)
{
    const struct {
        const char* address;
        bool playable;
    } cases[] = {
        {"https://example.test/live.m3u8", true},
        {"http://192.0.2.1:8080/stream.ts", true},
        {"file:///etc/passwd", false},
        {"data:application/vnd.apple.mpegurl;base64,I0VYVE0zVQ==", false},
        {"javascript:alert(1)", false},
        {"rtmp://example.test/live", false},
        {"example.test/live.m3u8", false},
        {"//example.test/live.m3u8", false},
        {"http://", false},
        {"https:///path", false},
        {"https://example.test/with space", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlayableAlternative(c.address), c.playable) << c.address;
    EXPECT_TRUE(IsPlayableAlternative("https://a.test/" + std::string(kMaxAlternativeAddressBytes - 15, 'x')));
    EXPECT_FALSE(IsPlayableAlternative("https://a.test/" + std::string(kMaxAlternativeAddressBytes - 14, 'x')));
}

TEST(PublicStreamList, RefusesWhatIsNoWholeList)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepInEntry = R"([{"channel": "ABCNews.au", "x": )" + std::string(100000, '[') +
                                    std::string(100000, ']') + "}]";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "<html>Not found</html>"},
        {"truncated", R"([{"channel": "ABCNews.au", "url": "https://a.test/1.m3u8"}, {"chan)"},
        {"an object, not a list", R"({"channel": "ABCNews.au", "url": "https://a.test/1.m3u8"})"},
        {"a number", "42"},
        {"a string", R"("https://a.test/1.m3u8")"},
        {"nested 100,000 deep", deep},
        {"an entry nested 100,000 deep", deepInEntry},
        {"garbage after the list", R"([{"channel": "ABCNews.au", "url": "https://a.test/1.m3u8"}] [)"},
        {"a bad escape", R"([{"channel": "ABCNews.au", "url": "https://a.test/\q"}])"},
    };
    for (const auto& c : cases) {
        const File file = FileHolding(c.text);
        PublicStreams streams{{"left", {}}};
        std::string error;
        EXPECT_FALSE(ReadPublicStreams(file.get(), kWanted, streams, error)) << c.name;
        EXPECT_TRUE(streams.empty()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    const File empty = FileHolding("[]");
    PublicStreams streams;
    std::string error;
    EXPECT_TRUE(ReadPublicStreams(empty.get(), kWanted, streams, error));
    EXPECT_TRUE(streams.empty());
}

// A million entries of one channel and strings of 10 MB: the list is read
// from its file as it goes, and only what is kept stays in memory.
TEST(PublicStreamList, AHugeListIsReadInBoundedMemory)
{
    File file(std::tmpfile());
    std::fputs("[", file.get());
    const std::string huge(10 * 1024 * 1024, 'x');
    std::fprintf(file.get(), R"({"channel": "%s", "url": "https://a.test/%s"},)", huge.c_str(), huge.c_str());
    std::fprintf(file.get(), R"({"channel": "ABCNews.au", "url": "https://a.test/%s", "user_agent": "%s"},)",
                 huge.c_str(), huge.c_str());
    for (int i = 0; i < 1000000; ++i)
        std::fprintf(file.get(), R"({"channel": "ABCNews.au", "url": "https://a.test/%d.m3u8", "name": "n"},)", i);
    std::fputs(R"({"channel": "ABCNews.au", "url": "https://last.test/"}])", file.get());
    std::rewind(file.get());

    test::ResetPeakMemory();
    const qint64 before = test::StatusKiB("VmRSS:");
    PublicStreams streams;
    std::string error;
    ASSERT_TRUE(ReadPublicStreams(file.get(), kWanted, streams, error)) << error;
    const long peakGrowthKib = test::StatusKiB("VmHWM:") - before;
    ASSERT_EQ(streams["ABCNews.au"].size(), kMaxAlternativesPerChannel);
    EXPECT_EQ(streams["ABCNews.au"].front().address, "https://a.test/0.m3u8");
    EXPECT_EQ(streams["ABCNews.au"].back().address, "https://a.test/7.m3u8");
    // Two 10 MB strings are held while they are read (the token and its copy),
    // never the list of some 60 MB.
#ifndef VANTELO_UNDER_ASAN
    EXPECT_LT(peakGrowthKib, 50 * 1024);
#else
    (void)peakGrowthKib;
#endif
}

TEST(PublicStreamList, BlocklistNamesTheWantedChannelsOnIt)
{
    const File some = FileHolding(R"([{"channel": "ABCNews.au", "ref": "https://x.test/1"},
                                      {"channel": "Other.us", "ref": null}, {"channel": null}, {"ref": 1}])");
    std::set<std::string> blocked;
    std::string error;
    ASSERT_TRUE(ReadBlocklist(some.get(), kWanted, blocked, error)) << error;
    EXPECT_EQ(blocked, (std::set<std::string>{"ABCNews.au"}));

    const File every = FileHolding(R"([{"channel": "ABCNews.au"}, {"channel": "3sat.de"}])");
    ASSERT_TRUE(ReadBlocklist(every.get(), kWanted, blocked, error));
    EXPECT_EQ(blocked, kWanted);

    const File broken = FileHolding(R"([{"channel": "ABCNews.au"})");
    EXPECT_FALSE(ReadBlocklist(broken.get(), kWanted, blocked, error));
    EXPECT_TRUE(blocked.empty());
}

}  // namespace
}  // namespace vantelo
