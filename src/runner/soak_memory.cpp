#include "runner/soak_memory.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define ARTPACK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARTPACK_ASAN 1
#endif
#endif
#ifdef ARTPACK_ASAN
// The sanitizer runtime's allocator figures (clang ships them in
// <sanitizer/allocator_interface.h>; gcc's runtime has them without the header).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
size_t __sanitizer_get_heap_size();
}
#endif

namespace artpack::soak {
namespace {

// AddressSanitizer's fixed layout on x86-64 Linux: the shadow of the low and the high
// memory, and the region its allocator carves small and middle-sized blocks from. Large
// blocks are mapped one by one elsewhere and count as anonymous.
struct AddressRange {
  uint64_t begin, end;
  long MemoryBreakdown::*kind;
};
constexpr AddressRange kRanges[] = {
    {0x00007fff8000ULL, 0x00008fff7000ULL, &MemoryBreakdown::shadowKiB},
    {0x02008fff7000ULL, 0x10007fff8000ULL, &MemoryBreakdown::shadowKiB},
    {0x600000000000ULL, 0x640000000000ULL, &MemoryBreakdown::allocatorKiB},
};

long MemoryBreakdown::*kindOf(uint64_t start, bool isFile) {
  for (const AddressRange& r : kRanges)
    if (start >= r.begin && start < r.end) return r.kind;
  return isFile ? &MemoryBreakdown::fileKiB : &MemoryBreakdown::anonKiB;
}

}  // namespace

MemoryBreakdown parseSmaps(std::istream& in) {
  MemoryBreakdown m;
  long MemoryBreakdown::*current = &MemoryBreakdown::anonKiB;
  std::string line;
  while (std::getline(in, line)) {
    uint64_t start = 0, end = 0;
    long kib = 0;
    int pathAt = 0;
    char perms[8] = {};
    // A mapping's header: "start-end perms offset dev inode [path]".
    if (std::sscanf(line.c_str(), "%" SCNx64 "-%" SCNx64 " %7s %*s %*s %*s %n", &start, &end, perms,
                    &pathAt) == 3) {
      const bool isFile = pathAt > 0 && size_t(pathAt) < line.size() && line[size_t(pathAt)] == '/';
      current = kindOf(start, isFile);
    } else if (std::sscanf(line.c_str(), "Rss: %ld kB", &kib) == 1) {
      m.*current += kib;
      m.rssKiB += kib;
    }
  }
  return m;
}

MemoryBreakdown readMemoryBreakdown() {
  // Read line by line: the whole text is several hundred KiB.
  std::ifstream in("/proc/self/smaps");
  MemoryBreakdown m = parseSmaps(in);
#ifdef ARTPACK_ASAN
  m.liveHeapKiB = long(__sanitizer_get_current_allocated_bytes() / 1024);
  m.heapSizeKiB = long(__sanitizer_get_heap_size() / 1024);
#endif
  return m;
}

std::string describeMemory(const MemoryBreakdown& m) {
  char text[256];
  int n = std::snprintf(text, sizeof text,
                        "RSS %ld KiB = shadow %ld + allocator %ld + anonymous %ld + files %ld",
                        m.rssKiB, m.shadowKiB, m.allocatorKiB, m.anonKiB, m.fileKiB);
  if (m.liveHeapKiB >= 0 && n > 0 && size_t(n) < sizeof text)
    std::snprintf(text + n, sizeof text - size_t(n), "; live heap %ld of %ld KiB taken",
                  m.liveHeapKiB, m.heapSizeKiB);
  return text;
}

}  // namespace artpack::soak
