// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: an M3U playlist through ParseM3uPlaylist, from a file and from a server.
#include "fuzz/harness/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vantelo::fuzz::RunM3uPlaylist(data, size);
    return 0;
}
