// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vantelo {

// How the program keeps the C library's heap small. The engine starts new
// threads for every stream; with a heap per thread, the memory they free stays
// scattered over many heaps and the program grows by tens of megabytes over an
// evening of channel changes.

// One heap for all threads: channel changes are no slower (small blocks come
// from per-thread caches either way). And large blocks (pictures, stream
// buffers) mapped on their own, so that they go back to the system when freed:
// the C library would otherwise raise that threshold each time one is freed
// and keep such blocks in the heap, where they leave holes (2.5 MiB less at
// the peak of a 720p channel). Must run before the first thread starts.
void SetUpHeap();

// Hands the free pages inside the heap back to the system; the C library
// returns only those at its end by itself. Takes about a millisecond.
void ReturnFreeHeapPages();

}  // namespace vantelo
