// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "player/engine_options.h"
#include "player/stream_request_headers.h"

namespace vantelo {
namespace {

// name=value per option the engine gets for the file, in order.
std::vector<std::string> FileOptionsOf(const StreamRequestHeaders& headers)
{
    std::vector<std::string> written;
    for (const EngineOption& option : EngineFileOptions(headers))
        written.push_back((option.name + '=' + option.value).toStdString());
    return written;
}

TEST(StreamRequestHeadersTest, OnlyUsableHeadersReachTheEngineAsTheyAre)
{
    const QString longest(kMaxStreamHeaderLength, QLatin1Char('a'));
    const struct {
        const char* what;
        StreamRequestHeaders headers;
        std::vector<std::string> options;
    } cases[] = {
        {"none: the engine's defaults", {}, {}},
        {"both", {"https://site.test/", "Tester/1.0"}, {"referrer=https://site.test/", "user-agent=Tester/1.0"}},
        {"a referrer alone", {"https://site.test/", ""}, {"referrer=https://site.test/"}},
        {"commas, equals signs and quotes kept unquoted",
         {"https://site.test/w?a=1,b=\"2\"", "Tester/1.0 (X11, Linux) like=Gecko"},
         {"referrer=https://site.test/w?a=1,b=\"2\"", "user-agent=Tester/1.0 (X11, Linux) like=Gecko"}},
        {"text beyond ASCII", {QStringLiteral("https://site.test/k\u00e4se"), ""},
         {"referrer=https://site.test/k\xc3\xa4se"}},
        {"a line break would start a header of its own",
         {"https://site.test/\r\nX-Injected: yes", "Tester\nX-Injected: yes"}, {}},
        {"a control character in one leaves out that one",
         {QStringLiteral("https://site.test/\u0000x"), "Tester/1.0"}, {"user-agent=Tester/1.0"}},
        {"delete and tab are control characters too", {"https://site.test/\x7f", "Tester\t1.0"}, {}},
        {"at the length bound", {longest, ""}, {"referrer=" + longest.toStdString()}},
        {"beyond the length bound", {longest + QLatin1Char('a'), "Tester/1.0"}, {"user-agent=Tester/1.0"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileOptionsOf(c.headers), c.options) << c.what;
        // The player's own playlist fetch asks with the usable headers: the
        // same choice as the engine's.
        EXPECT_EQ(FileOptionsOf(UsableHeaders(c.headers)), c.options) << c.what;
    }
}

}  // namespace
}  // namespace vantelo
