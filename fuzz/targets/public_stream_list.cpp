// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: the public channel database's lists through their streaming readers.
#include "fuzz/harness/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vantelo::fuzz::RunPublicStreamList(data, size);
    return 0;
}
