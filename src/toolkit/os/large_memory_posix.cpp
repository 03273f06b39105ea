/*
 * Maps anonymous memory with spare room and gives back what lies around the aligned part, so that
 * a single munmap of `bytes` later releases the rest.
 */
#include "toolkit/os/large_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace tk::os {

void* mapLarge(size_t bytes, size_t alignment) {
  const size_t span = bytes + alignment;  // room to start on the boundary
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw);
  // Rounds up to the boundary. With bytes 0x1000, alignment 0x4000 and start 0x5000, aligned is
  // 0x8000: 0x3000 bytes are cut off in front and, as the span ends at 0xA000, 0x1000 behind.
  const uintptr_t aligned = (start + alignment - 1) & ~(alignment - 1);
  if (aligned > start) munmap(raw, aligned - start);
  if (start + span > aligned + bytes)
    munmap(reinterpret_cast<void*>(aligned + bytes), start + span - (aligned + bytes));
  return reinterpret_cast<void*>(aligned);
}

void unmapLarge(void* p, size_t bytes) noexcept { munmap(p, bytes); }

void adviseHugePages([[maybe_unused]] void* p, [[maybe_unused]] size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
  madvise(p, bytes, MADV_HUGEPAGE);
#endif
}

void faultIn([[maybe_unused]] void* p, [[maybe_unused]] size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
  madvise(p, bytes, MADV_POPULATE_WRITE);
#endif
}

}  // namespace tk::os
