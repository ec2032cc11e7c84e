// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/app/product_version.h"

namespace vantelo {

// Every request of the program names itself the same way: the engine's, the
// player's own reads of playlists and the stream check's. A server that
// answered each differently could show the check a good playlist and the
// engine one made to exhaust memory.
inline constexpr char kHttpUserAgent[] = "Vantelo/" VANTELO_VERSION;

}  // namespace vantelo
