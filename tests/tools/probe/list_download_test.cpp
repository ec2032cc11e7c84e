// SPDX-License-Identifier: GPL-3.0-or-later
// The public channel database's lists read within their bounds, from a server
// on 127.0.0.1 and from files: whatever the source sends, the bytes kept and
// the memory used stay bounded, and every failure says why.

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/platform/trust_bundle.h"
#include "core/refresh/list_download.h"
#include "support/process_memory.h"
#include "tools/probe/probe_server.h"

namespace vantelo {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

class ListDownloadTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new test::ProbeServer;
        ASSERT_TRUE(server->Start());
    }
    static void TearDownTestSuite() { delete server; }

    // Downloads source; gives whether it was read whole, the bytes kept and the reason.
    bool Download(const std::string& source, std::int64_t& kept, std::string& error,
                  ListDownloadLimits limits = {.maxBytes = 64 * 1024 * 1024, .deadline = std::chrono::seconds(3)},
                  const std::atomic<bool>* stop = nullptr)
    {
        const File file(std::tmpfile());
        const TrustBundle trust(CurrentTrustStore());
        const bool read = DownloadList(source, file.get(), trust.file(), stop, limits, error);
        std::fseek(file.get(), 0, SEEK_END);
        kept = std::ftell(file.get());
        return read;
    }

    static test::ProbeServer* server;
};

test::ProbeServer* ListDownloadTest::server = nullptr;

TEST_F(ListDownloadTest, AListIsCopiedWhole)
{
    std::int64_t kept = 0;
    std::string error;
    EXPECT_TRUE(Download(server->Url("/ok.ts"), kept, error)) << error;
    EXPECT_EQ(kept, 188 * 40);
    EXPECT_TRUE(Download(server->Url("/chain/3"), kept, error)) << error;
    EXPECT_EQ(kept, 188 * 40);
}

TEST_F(ListDownloadTest, WhatCannotBeReadSaysWhy)
{
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"/status/404", "404"},
        {"/status/500", "500"},
        {"/loop/a", "redirect"},
        {"/stall", "timed out"},
        {"/drip.ts", "timed out"},
        {"/hangup", ""},
    };
    for (const auto& c : cases) {
        std::int64_t kept = 0;
        std::string error;
        EXPECT_FALSE(Download(server->Url(c.path), kept, error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        EXPECT_FALSE(error.empty()) << c.path;
    }
    std::int64_t kept = 0;
    std::string error;
    EXPECT_FALSE(Download("ftp://127.0.0.1/streams.json", kept, error));
    EXPECT_FALSE(Download("", kept, error));
}

// An answer that never ends, and one that inflates to 256 MiB: each is cut at
// the bound, measured in the bytes kept and in the process's memory.
TEST_F(ListDownloadTest, EndlessAndInflatingAnswersStopAtTheBound)
{
    const ListDownloadLimits limits{.maxBytes = 16 * 1024 * 1024, .deadline = std::chrono::seconds(30)};
    for (const char* path : {"/endless.bin", "/gzip-bomb"}) {
        test::ResetPeakMemory();
        const long before = test::StatusKiB("VmRSS:");
        std::int64_t kept = 0;
        std::string error;
        EXPECT_FALSE(Download(server->Url(path), kept, error, limits)) << path;
        EXPECT_EQ(error, "larger than 16 MiB") << path;
        EXPECT_LE(kept, limits.maxBytes) << path;
        EXPECT_GT(kept, limits.maxBytes / 2) << path;
#ifndef VANTELO_UNDER_ASAN
        EXPECT_LT(test::StatusKiB("VmHWM:") - before, 16 * 1024) << path << ": the list is kept in its file, not in memory";
#else
        (void)before;
#endif
    }
}

TEST_F(ListDownloadTest, StopEndsADownload)
{
    std::atomic<bool> stop = true;
    std::int64_t kept = 0;
    std::string error;
    EXPECT_FALSE(Download(server->Url("/stall"), kept, error,
                          {.maxBytes = 1024, .deadline = std::chrono::seconds(3600)}, &stop));
}

TEST_F(ListDownloadTest, FilesAreReadWithinTheBoundAndNeverWaitedFor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString();
    std::ofstream(base + "/streams.json") << R"([{"channel": "ABCNews.au", "url": "https://a.test/"}])";
    const std::string sparse = base + "/sparse.json";
    {
        std::ofstream(sparse) << "[";
    }
    ASSERT_EQ(::truncate(sparse.c_str(), 2LL * 1024 * 1024 * 1024), 0);
    const std::string fifo = base + "/fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    std::int64_t kept = 0;
    std::string error;
    EXPECT_TRUE(Download(base + "/streams.json", kept, error)) << error;
    EXPECT_EQ(kept, 53);
    EXPECT_TRUE(Download("file://" + base + "/streams.json", kept, error)) << error;
    EXPECT_EQ(kept, 53);

    EXPECT_FALSE(Download(sparse, kept, error));
    EXPECT_EQ(error, "larger than 64 MiB");
    EXPECT_EQ(kept, 0) << "a file beyond the bound is refused before it is read";
    EXPECT_FALSE(Download(fifo, kept, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(Download(base, kept, error));
    EXPECT_FALSE(Download(base + "/none.json", kept, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace vantelo
