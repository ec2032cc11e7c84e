// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: Playlists.xml through LoadOpenedPlaylists, and back through SaveOpenedPlaylists.
#include "fuzz/harness/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vantelo::fuzz::RunPlaylistsXml(data, size);
    return 0;
}
