// The soak's breakdown of resident memory: each mapping's Rss lands in the class its address
// and its path give it, and the classes add up to the whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "runner/soak_memory.h"

namespace artpack::soak {
namespace {

// Taken from a sanitizer build's /proc/self/smaps (fields not read are cut).
constexpr const char* kSmaps =
    "55ea9af14000-55ea9b998000 r--p 00000000 fe:00 5317874                    /work/b/artpack-soak\n"
    "Size:              10768 kB\n"
    "Rss:               10768 kB\n"
    "AnonHugePages:         0 kB\n"
    "VmFlags: rd mr mw me dw sd\n"
    "55ea9c3eb000-55ea9cf9b000 rw-p 014d7000 fe:00 5317874                    /work/b/artpack-soak\n"
    "Rss:               11864 kB\n"
    "55ea9d000000-55ea9d100000 rw-p 00000000 00:00 0                          [heap]\n"
    "Rss:                  12 kB\n"
    "7fff8000-8fff7000 rw-p 00000000 00:00 0 \n"
    "Rss:                 100 kB\n"
    "8fff7000-2008fff7000 ---p 00000000 00:00 0 \n"
    "Rss:                   0 kB\n"
    "2008fff7000-10007fff8000 rw-p 00000000 00:00 0 \n"
    "Rss:               11528 kB\n"
    "FilePmdMapped:         0 kB\n"
    "602000000000-602000270000 rw-p 00000000 00:00 0 \n"
    "Rss:                1100 kB\n"
    "63f000000000-63f000010000 rw-p 00000000 00:00 0 \n"
    "Rss:                  64 kB\n"
    "640000000000-640000100000 rw-p 00000000 00:00 0 \n"
    "Rss:                1024 kB\n"
    "7f407aa00000-7f407b200000 rw-p 00000000 00:00 0 \n"
    "Rss:                8192 kB\n"
    "7f4081024000-7f4081101000 r-xp 00024000 fe:00 332754                     /usr/lib/x86_64-linux-gnu/libasan.so.8.0.0\n"
    "Rss:                 884 kB\n"
    "7ffd3a1e0000-7ffd3a201000 rw-p 00000000 00:00 0                          [stack]\n"
    "Rss:                 132 kB\n";

TEST(SoakMemory, EachMappingCountsInTheClassOfItsAddressAndPath) {
  std::istringstream smaps(kSmaps);
  const MemoryBreakdown m = parseSmaps(smaps);
  EXPECT_EQ(m.shadowKiB, 100 + 11528);
  EXPECT_EQ(m.allocatorKiB, 1100 + 64);  // the region's last class, not the first page after it
  EXPECT_EQ(m.fileKiB, 10768 + 11864 + 884);
  EXPECT_EQ(m.anonKiB, 12 + 1024 + 8192 + 132);  // [heap] and [stack] are no files
  EXPECT_EQ(m.rssKiB, m.shadowKiB + m.allocatorKiB + m.fileKiB + m.anonKiB);
  EXPECT_EQ(m.liveHeapKiB, -1);
}

long vmRssKiB() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = 0;
  while (in >> key)
    if (key == "VmRSS:" && in >> value) return value;
  return 0;
}

TEST(SoakMemory, ThisProcessAddsUpToItsResidentMemory) {
  const long before = vmRssKiB();
  const MemoryBreakdown m = readMemoryBreakdown();
  const long after = vmRssKiB();
  EXPECT_GT(m.fileKiB, 0);  // the test program itself
  EXPECT_GT(m.anonKiB + m.allocatorKiB, 0);
  // Every mapping read: the sum is what the kernel counts, give or take the reading's own pages.
  EXPECT_GE(m.rssKiB, before * 9 / 10);
  EXPECT_LE(m.rssKiB, after * 11 / 10);
  EXPECT_NE(describeMemory(m).find("RSS " + std::to_string(m.rssKiB) + " KiB"), std::string::npos);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's layout as this build's runtime has it: its shadow and its heap are found.
  EXPECT_GT(m.shadowKiB, 0);
  EXPECT_GT(m.allocatorKiB, 0);
  EXPECT_GT(m.liveHeapKiB, 0);
  EXPECT_GE(m.heapSizeKiB, m.liveHeapKiB);
  EXPECT_NE(describeMemory(m).find("live heap"), std::string::npos);
#else
  EXPECT_EQ(m.shadowKiB + m.allocatorKiB, 0);
  EXPECT_EQ(m.liveHeapKiB, -1);
#endif
}

}  // namespace
}  // namespace artpack::soak
