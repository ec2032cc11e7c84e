// SPDX-License-Identifier: GPL-3.0-or-later
// Looks up new addresses for the dead channels named in a file, as the
// program does after a check, and prints how long it took, the memory it
// held and what it found, as one JSON line for bench/refresh/run.py.
//
//     vantelo_refresh_bench --source URL|FILE --blocklist URL|FILE --dead-ids FILE
//
// The file names one channel id a line; an id named on several lines is one
// channel listed in more than one place of the catalogue (its genre and its
// country), each line one more dead channel code of it. Nothing found before
// is carried in, so every channel's alternatives are looked up afresh.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QDateTime>

#include "core/catalogue/channel_code.h"
#include "core/refresh/catalogue_refresh.h"

namespace {

// A field of /proc/self/status in KiB (VmRSS now, VmHWM the peak so far); -1 when unread.
long StatusKib(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    }
    return -1;
}

void Usage()
{
    std::fprintf(stderr, "usage: vantelo_refresh_bench --source URL|FILE --blocklist URL|FILE --dead-ids FILE\n");
}

}  // namespace

int main(int argc, char** argv)
{
    vantelo::CatalogueSources sources;
    std::string deadFile;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        if (std::strcmp(argv[i], "--source") == 0) {
            sources.streams = argv[++i];
        } else if (std::strcmp(argv[i], "--blocklist") == 0) {
            sources.blocklist = argv[++i];
        } else if (std::strcmp(argv[i], "--dead-ids") == 0) {
            deadFile = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    if (sources.streams.empty() || sources.blocklist.empty() || deadFile.empty()) {
        Usage();
        return 2;
    }

    std::map<std::string, std::vector<vantelo::ChannelCode>> deadById;
    std::size_t deadChannels = 0;
    std::ifstream ids(deadFile);
    if (!ids) {
        std::fprintf(stderr, "cannot read %s\n", deadFile.c_str());
        return 2;
    }
    for (std::string id; std::getline(ids, id);) {
        if (!id.empty())
            deadById[id].push_back(static_cast<vantelo::ChannelCode>(++deadChannels));
    }

    // What the process holds before the refresh begins: the program at rest.
    const long idleKib = StatusKib("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    const vantelo::RefreshResult result =
        vantelo::RefreshDeadChannels(deadById, {}, sources, vantelo::RefreshLimits{}, QDateTime::currentDateTimeUtc());
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const long peakKib = StatusKib("VmHWM");

    std::map<std::string, int> verdicts;
    for (const auto& [code, verdict] : result.verdicts)
        ++verdicts[std::string(vantelo::RefreshVerdictName(verdict))];
    std::printf("{\"seconds\": %.3f, \"dead\": %zu, \"ids\": %zu, \"found\": %zu, \"idle_rss_kib\": %ld, "
                "\"peak_rss_kib\": %ld, \"concurrency\": %d, \"list_error\": \"",
                seconds.count(), deadChannels, deadById.size(), result.found.size(), idleKib, peakKib,
                vantelo::RefreshLimits{}.probe.concurrency);
    for (const char c : result.listError) {
        if (c == '"' || c == '\\')
            std::printf("\\%c", c);
        else if (static_cast<unsigned char>(c) >= 0x20)
            std::putchar(c);
    }
    std::printf("\", \"verdicts\": {");
    const char* separator = "";
    for (const auto& [verdict, count] : verdicts) {
        std::printf("%s\"%s\": %d", separator, verdict.c_str(), count);
        separator = ", ";
    }
    std::printf("}}\n");
    return 0;
}
