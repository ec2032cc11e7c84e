// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, built with the test address table so that its channels
// play the local test streams. Used by the smoke test under Xvfb.

#include "gui/app/vantelo_application.h"

namespace vantelo {
const AddressTable& TestAddressTable();
}

int main(int argc, char** argv)
{
    // Dead test channels are looked up in lists the local test server serves
    // from the folder its --api option names.
    const vantelo::CatalogueSources localSources{"http://127.0.0.1:18080/api/streams.json",
                                                 "http://127.0.0.1:18080/api/blocklist.json"};
    return vantelo::RunVantelo(argc, argv, &vantelo::TestAddressTable(), localSources);
}
