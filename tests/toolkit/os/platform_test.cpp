// The smaller services of the seam: the program's folder, names at the system's API, large
// buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "toolkit/os/large_memory.h"
#include "toolkit/os/native_names.h"
#include "toolkit/os/program_folder.h"

namespace tk::os {
namespace {

TEST(ProgramFolder, IsTheFolderHoldingThisTestProgram) {
  const std::string folder = programFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
  // The closing slash lets the file name be appended directly. The test program has to be built
  // under this name for the check to hold.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "toolkit_os_tests")) << folder;
}

TEST(NativeNames, PosixNamesPassUnchangedWhateverTheirBytes) {
  for (const std::string name : {"plain.png", "caf\xe9.png", "\xe6\x97\xa5.png", "a\\b", ""}) {
    EXPECT_EQ(nativeName(name), name);
    EXPECT_EQ(utf8Name(nativeName(name)), name);
  }
}

TEST(LargeMemory, MappedOnTheBoundaryZeroedAndWritable) {
  constexpr size_t kAlign = size_t(2) << 20;
  // One unit of 2 MiB, three of them, and a size that is no multiple of the boundary: the address
  // has to be aligned, the length does not.
  for (const size_t bytes : {kAlign, 3 * kAlign, kAlign + 4096}) {
    auto* p = static_cast<unsigned char*>(mapLarge(bytes, kAlign));
    ASSERT_NE(p, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kAlign, 0u) << bytes;
    bool zero = true;
    // Looks at one byte in every 4096; the last one reached is at bytes - 4096, so the final byte
    // is checked on its own.
    for (size_t i = 0; i < bytes; i += 4096) zero = zero && p[i] == 0;
    EXPECT_TRUE(zero && p[bytes - 1] == 0) << bytes;
    adviseHugePages(p, bytes);
    faultIn(p, bytes);
    std::memset(p, 0x5A, bytes);
    EXPECT_EQ(p[bytes - 1], 0x5A);
    unmapLarge(p, bytes);
  }
}

}  // namespace
}  // namespace tk::os
