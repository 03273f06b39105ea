// Large pixel buffers give their memory back to the system when they go, wherever other
// memory lies around them: a presenter opens and closes pictures for hours.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

#include "toolkit/bitmap.h"

namespace tk {
namespace {

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(PixelMemory, ALargeBufferReleasedUnderLiveMemoryGoesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer the buffers come from its allocator";
#endif
  // A picture of 16 MiB opened and closed first: a C library that maps large blocks on its own
  // then serves blocks up to that size from its heap.
  { Bitmap first(2048, 2048, colors::gray); }
  const long before = residentKiB();
  std::unique_ptr<std::vector<char>> pin;
  {
    Bitmap picture(1024, 1024, colors::gray);  // 4 MiB, every page touched
    pin = std::make_unique<std::vector<char>>(4096, 'x');  // live memory allocated after it
  }
  const long after = residentKiB();
  EXPECT_LT(after - before, 1024) << "KiB still resident after the picture went";
  EXPECT_EQ((*pin)[0], 'x');
}

}  // namespace
}  // namespace tk
