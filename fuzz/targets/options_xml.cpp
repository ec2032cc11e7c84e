// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: Options.xml through LoadOptions, and back through SaveOptions.
#include "fuzz/harness/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vantelo::fuzz::RunOptionsXml(data, size);
    return 0;
}
