#pragma once
// Where the soak's resident memory lives: the whole figure, split by the kind of mapping it
// sits in (from /proc/self/smaps), and, in a sanitizer build, what the allocator says the
// program holds. Without a sanitizer the sanitizer's classes stay 0 and the allocator's
// figures are -1.
#include <istream>
#include <string>

namespace artpack::soak {

struct MemoryBreakdown {
  long rssKiB = 0;        // all resident memory (VmRSS)
  long shadowKiB = 0;     // AddressSanitizer's shadow of the address space
  long allocatorKiB = 0;  // AddressSanitizer's heap of small and middle-sized blocks
  long anonKiB = 0;       // every other anonymous mapping: large blocks, stacks, the runtime's own
  long fileKiB = 0;       // mapped files: the program, its libraries
  long liveHeapKiB = -1;  // what the program has allocated and not freed
  long heapSizeKiB = -1;  // what the allocator has taken from the system for it
};

// Reads the breakdown of this process now.
MemoryBreakdown readMemoryBreakdown();

// The same, from the text of a smaps file (for tests and other processes); the allocator's
// figures are left as they are.
MemoryBreakdown parseSmaps(std::istream& smaps);

// "RSS 1234 KiB = shadow 5 + allocator 6 + anonymous 7 + files 8; live heap 9 of 10".
std::string describeMemory(const MemoryBreakdown& m);

}  // namespace artpack::soak
