#include "toolkit/prefault.h"

#include <sys/mman.h>

#include <cstdint>

namespace tk {

void prefaultLarge(void* start, size_t bytes) {
  if (bytes < kPrefaultFrom) return;
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20, kPage = 4096;
  const auto first = reinterpret_cast<uintptr_t>(start), last = first + bytes;
#ifdef MADV_HUGEPAGE
  const uintptr_t hugeStart = (first + kHugePage - 1) & ~(kHugePage - 1),
                  hugeEnd = last & ~(kHugePage - 1);
  if (hugeEnd > hugeStart)
    madvise(reinterpret_cast<void*>(hugeStart), hugeEnd - hugeStart, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  const uintptr_t pageStart = first & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(pageStart), last - pageStart, MADV_POPULATE_WRITE);
#endif
}

}  // namespace tk
