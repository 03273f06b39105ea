#pragma once
// Large buffers mapped apart from the C library's heap, handed back to the system when
// released, and the hints that make their pages cheap: huge pages, faulting in at once.
#include <cstddef>

namespace tk::os {

// Fresh zeroed memory for `bytes`, starting on an `alignment` boundary (a power of two); on
// Windows the boundary is the system's allocation granularity (64 KiB) at most. nullptr when
// the system has none. Release with unmapLarge and the same `bytes`.
void* mapLarge(size_t bytes, size_t alignment);
void unmapLarge(void* p, size_t bytes) noexcept;

// Hints, where the system takes them (Linux); elsewhere nothing happens. Asks for `bytes`
// from `p` on to sit on huge pages.
void adviseHugePages(void* p, size_t bytes) noexcept;
// Faults in the pages of `bytes` from `p` (page-aligned) with one call, as if written.
void faultIn(void* p, size_t bytes) noexcept;

}  // namespace tk::os
