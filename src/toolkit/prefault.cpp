/*
 * Advises huge pages for a large buffer before faulting it in, so that the faults can already use
 * them.
 */
#include "toolkit/prefault.h"

#include <cstdint>

#include "toolkit/os/large_memory.h"

namespace tk {

void prefaultLarge(void* start, size_t bytes) {
  if (bytes < kPrefaultFrom) return;
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20, kPage = 4096;
  const auto first = reinterpret_cast<uintptr_t>(start), last = first + bytes;
  // Rounded inwards, to whole huge pages within the buffer: 5 MiB from address 1 MiB gives 2 to 6
  // MiB.
  const uintptr_t hugeStart = (first + kHugePage - 1) & ~(kHugePage - 1),
                  hugeEnd = last & ~(kHugePage - 1);
  if (hugeEnd > hugeStart)
    os::adviseHugePages(reinterpret_cast<void*>(hugeStart), hugeEnd - hugeStart);
  // Rounded down instead, so the partly covered first page is included.
  const uintptr_t pageStart = first & ~(kPage - 1);
  os::faultIn(reinterpret_cast<void*>(pageStart), last - pageStart);
}

}  // namespace tk
