#include "toolkit/os/large_memory.h"

#include "toolkit/os/win32.h"

namespace tk::os {

// VirtualAlloc starts every region on the allocation granularity (64 KiB), and committed
// pages read as zero: enough for buffers that are only ever touched whole.
void* mapLarge(size_t bytes, size_t) {
  return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void unmapLarge(void* p, size_t) noexcept { ::VirtualFree(p, 0, MEM_RELEASE); }

// Large pages need a privilege that users do not have: no hint to give.
void adviseHugePages(void*, size_t) noexcept {}

// Windows has no call that faults in fresh memory ahead of its first write; each page is
// faulted when first touched, as before.
void faultIn(void*, size_t) noexcept {}

}  // namespace tk::os
