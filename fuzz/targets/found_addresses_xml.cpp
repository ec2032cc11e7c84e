// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: FoundAddresses.xml through LoadFoundAddresses, and back through SaveFoundAddresses.
#include "fuzz/harness/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vantelo::fuzz::RunFoundAddressesXml(data, size);
    return 0;
}
