// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantelo {

// Without XDG_RUNTIME_DIR (xvfb-run as root, some containers and cron jobs)
// Qt falls back to <temp>/runtime-<user> and warns at every use, three times
// in a start. The program settles it once, before Qt looks, in the same place
// and as Qt would: that folder, made if missing and private to the user, is
// set as XDG_RUNTIME_DIR. A folder there that is not the user's own (another
// owner, a link) is left alone, and the variable stays unset.
void SettleRuntimeFolder();

}  // namespace vantelo
