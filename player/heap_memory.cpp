// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/heap_memory.h"

#include <malloc.h>

namespace vantelo {

void SetUpHeap()
{
    mallopt(M_ARENA_MAX, 1);
    // Also fixes the threshold, which the C library would otherwise move.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

void ReturnFreeHeapPages()
{
    malloc_trim(0);
}

}  // namespace vantelo
