#include "toolkit/pixel_allocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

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
  const size_t span = whole + kHugePage;  // room to start on a huge page's boundary
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(raw, aligned - start);
  if (start + span > aligned + whole)
    munmap(reinterpret_cast<void*>(aligned + whole), start + span - (aligned + whole));
  void* p = reinterpret_cast<void*>(aligned);
#endif
#ifdef MADV_HUGEPAGE
  madvise(p, whole, MADV_HUGEPAGE);  // a hint: where not offered, nothing changes
#endif
  return p;
}

void releasePixelMemory(void* p, size_t bytes) noexcept {
#ifndef ARTPACK_PIXELS_FROM_MALLOC
  if (p && bytes >= kHugeFrom) {
    munmap(p, wholeHugePages(bytes));
    return;
  }
#endif
  std::free(p);
}

}  // namespace tk
