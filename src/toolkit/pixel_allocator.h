#pragma once
// Storage for large pixel buffers. Fresh memory costs a page fault every 4 KiB on first touch,
// and on some machines a 800 x 600 picture's 470 faults cost more than decoding it. Buffers of
// kHugeFrom bytes and more are therefore placed on whole 2 MiB pages (transparent huge pages,
// where the system offers them on request): one fault each. The rounding up costs at most
// one huge page per buffer, and only for buffers that large.
#include <cstddef>
#include <new>

namespace tk {

inline constexpr size_t kHugePage = size_t(2) << 20;
inline constexpr size_t kHugeFrom = size_t(3) << 19;  // 1.5 MiB

// Raw memory for `bytes`; release with releasePixelMemory(p, bytes), the same `bytes`. The large
// buffers are mapped apart and go back to the system when released.
void* pixelMemory(size_t bytes);
void releasePixelMemory(void* p, size_t bytes) noexcept;

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(pixelMemory(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { releasePixelMemory(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PixelAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace tk
