// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/catalogue/address_table.h"
#include "core/refresh/catalogue_refresh.h"

namespace vantelo {

// Runs the program: the main window, its channel window and the player, until
// the main window closes. addressTable: the stream addresses to play, the
// built-in table when nullptr (the end-to-end tests play local streams).
// catalogueSources: where dead channels are looked up, unless the environment
// names other sources.
int RunVantelo(int& argc, char** argv, const AddressTable* addressTable = nullptr,
               const CatalogueSources& catalogueSources = BuiltCatalogueSources());

}  // namespace vantelo
