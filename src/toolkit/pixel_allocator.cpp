/*
 * Takes pixel buffers from the C heap, large ones on whole huge pages, so free() releases both
 * kinds.
 */
#include "toolkit/pixel_allocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace tk {

void* pixelMemory(size_t bytes) {
  if (bytes < kHugeFrom) {
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
  }
  // The size must be a multiple of the alignment: 3 MiB becomes 4 MiB.
  const size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, whole);
  if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(p, whole, MADV_HUGEPAGE);  // a hint: where not offered, nothing changes
#endif
  return p;
}

void releasePixelMemory(void* p, size_t) noexcept { std::free(p); }

}  // namespace tk
