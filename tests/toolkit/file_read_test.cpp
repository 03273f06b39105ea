#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "toolkit/file_read.h"

namespace tk {
namespace {

TEST(FileRead, OnlyRegularFilesAreReadAndNothingBlocks) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "artpack-read-XXXXXX").string();
  const std::string dir = mkdtemp(tmpl.data());
  std::ofstream(dir + "/a.xm") << "abc";
  ASSERT_EQ(mkfifo((dir + "/pipe.xm").c_str(), 0600), 0);
  std::filesystem::create_directory(dir + "/folder.xm");

  const FileReadResult ok = readRegularFile(dir + "/a.xm", 100);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_TRUE(isRegularFile(dir + "/a.xm"));

  const struct {
    const char* name;
    size_t limit;
  } refused[] = {{"/pipe.xm", 100}, {"/folder.xm", 100}, {"/missing.xm", 100}, {"/a.xm", 2}};
  for (const auto& r : refused) {
    const FileReadResult got = readRegularFile(dir + r.name, r.limit);
    EXPECT_FALSE(got.ok) << r.name;
    EXPECT_FALSE(got.error.empty()) << r.name;
  }
  EXPECT_FALSE(isRegularFile(dir + "/pipe.xm"));
  EXPECT_FALSE(isRegularFile(dir + "/folder.xm"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tk
