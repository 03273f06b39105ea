#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "temp_tree.h"
#include "toolkit/file_read.h"

namespace tk {
namespace {

TEST(FileRead, OnlyRegularFilesAreReadAndNothingBlocks) {
  const artpack::testing_support::TempTree tree;
  const std::string dir = tree.root().string();
  std::ofstream(dir + "/a.xm") << "abc";
  ASSERT_EQ(mkfifo((dir + "/pipe.xm").c_str(), 0600), 0);
  std::filesystem::create_directory(dir + "/folder.xm");

  const FileReadResult ok = readRegularFile(dir + "/a.xm", 100);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_TRUE(isRegularFile(dir + "/a.xm"));

  // Our own reasons read like the system's (strerror): capital first, no full stop.
  const struct {
    const char* name;
    size_t limit;
    const char* error;
  } refused[] = {{"/pipe.xm", 100, "Not a regular file"},
                 {"/folder.xm", 100, "Not a regular file"},
                 {"/missing.xm", 100, "No such file or directory"},
                 {"/a.xm", 2, "File too large"}};
  for (const auto& r : refused) {
    const FileReadResult got = readRegularFile(dir + r.name, r.limit);
    EXPECT_FALSE(got.ok) << r.name;
    EXPECT_EQ(got.error, r.error) << r.name;
  }
  EXPECT_FALSE(isRegularFile(dir + "/pipe.xm"));
  EXPECT_FALSE(isRegularFile(dir + "/folder.xm"));
}

}  // namespace
}  // namespace tk
