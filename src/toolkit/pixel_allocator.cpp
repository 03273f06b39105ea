#include "toolkit/pixel_allocator.h"

#include <cstdlib>

#include "toolkit/os/large_memory.h"

// Under AddressSanitizer the large buffers go through its allocator too, so that a write past
// their end is caught.
#if defined(__SANITIZE_ADDRESS__)
#define ARTPACK_PIXELS_FROM_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARTPACK_PIXELS_FROM_MALLOC 1
#endif
#endif

namespace tk {
namespace {

size_t wholeHugePages(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* pixelMemory(size_t bytes) {
  if (bytes < kHugeFrom) {
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
  }
  const size_t whole = wholeHugePages(bytes);
#ifdef ARTPACK_PIXELS_FROM_MALLOC
  void* p = std::aligned_alloc(kHugePage, whole);
  if (!p) throw std::bad_alloc();
#else
  // Mapped apart from the C library's heap, and unmapped when released. From the heap, a
  // freed picture's pages stayed with the program wherever a live block sat above them, and
  // each large block the C library mapped and unmapped raised the size from which it maps at
  // all: over a long run of pictures opened and closed the program's memory doubled.
  void* p = os::mapLarge(whole, kHugePage);
  if (!p) throw std::bad_alloc();
#endif
  os::adviseHugePages(p, whole);  // a hint: where not offered, nothing changes
  return p;
}

void releasePixelMemory(void* p, size_t bytes) noexcept {
#ifndef ARTPACK_PIXELS_FROM_MALLOC
  if (p && bytes >= kHugeFrom) {
    os::unmapLarge(p, wholeHugePages(bytes));
    return;
  }
#endif
  std::free(p);
}

}  // namespace tk
