// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantelo {

// ALSA prints its own complaints straight to standard error ("ALSA lib
// pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default" on a machine with no
// sound card), past the engine's log. The engine already says what matters
// (no sound device: the picture plays alone), so ALSA's words go to the debug
// log instead, category "vantelo.sound". Process-wide; call once at start.
void RouteAlsaMessagesToTheDebugLog();

}  // namespace vantelo
