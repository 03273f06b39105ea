#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <vector>

#include "temp_tree.h"
#include "toolkit/file_read.h"

namespace tk {
namespace {

TEST(FileRead, OnlyRegularFilesAreReadAndNothingBlocks) {
  const artpack::testing_support::TempTree tree;
  const std::string dir = tree.root().string();
  std::ofstream(dir + "/a.xm") << "abc";
  std::filesystem::create_directory(dir + "/folder.xm");

  const FileReadResult ok = readRegularFile(dir + "/a.xm", 100);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_TRUE(isRegularFile(dir + "/a.xm"));

  // Our own reasons read like the system's (strerror): capital first, no full stop.
  struct Refused {
    const char* name;
    size_t limit;
    const char* error;
  };
  std::vector<Refused> refused = {{"/folder.xm", 100, "Not a regular file"},
                                  {"/missing.xm", 100, "No such file or directory"},
                                  {"/a.xm", 2, "File too large"}};
#ifndef _WIN32
  // A named pipe, which would block a reader (Windows has none in its folders).
  ASSERT_EQ(mkfifo((dir + "/pipe.xm").c_str(), 0600), 0);
  refused.push_back({"/pipe.xm", 100, "Not a regular file"});
  EXPECT_FALSE(isRegularFile(dir + "/pipe.xm"));
#endif
  for (const auto& r : refused) {
    const FileReadResult got = readRegularFile(dir + r.name, r.limit);
    EXPECT_FALSE(got.ok) << r.name;
    EXPECT_EQ(got.error, r.error) << r.name;
  }
  EXPECT_FALSE(isRegularFile(dir + "/folder.xm"));
}

TEST(FileRead, ReadsByPositionWhateverTheName) {
  const artpack::testing_support::TempTree tree;
  // Names beyond ASCII: UTF-8 everywhere; where the system takes names as bytes (POSIX), a
  // backslash, a line break and a byte that is no UTF-8 too (Windows allows none of them).
  std::vector<std::string> names = {"Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5.xm"};
#ifndef _WIN32
  names.insert(names.end(), {"back\\slash.mod", "new\nline.png", "caf\xe9.gif"});
#endif
  for (const std::string& name : names) {
    tree.file(name, "0123456789");
    const std::string path = tree.path() + name;
    EXPECT_TRUE(isRegularFile(path)) << name;
    const RegularFile file(path, 100);
    ASSERT_TRUE(file.ok()) << name << ": " << file.error();
    EXPECT_EQ(file.size(), 10u);
    char buf[8] = {};
    EXPECT_EQ(file.readAt(3, buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "3456");
    EXPECT_EQ(file.readAt(8, buf, 8), 2u) << "fewer at the end";
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(file.readAt(0, buf, 2), 2u) << "the position is the call's, not the file's";
    EXPECT_EQ(std::string(buf, 2), "01");
    EXPECT_EQ(file.readAt(10, buf, 1), 0u) << "nothing past the end";
    file.willNeed(0, 10);
    EXPECT_EQ(file.readHead(4), (std::vector<uint8_t>{'0', '1', '2', '3'}));
    const std::vector<uint8_t> all = file.readAll(file.readHead(4));
    EXPECT_EQ(std::string(all.begin(), all.end()), "0123456789");
    EXPECT_EQ(file.readHead(50).size(), 10u) << "no more than the file";
  }
}

TEST(FileRead, KeepsTheSizeItWasOpenedWith) {
  const artpack::testing_support::TempTree tree;
  tree.file("grows.xm", "abcd");
  const RegularFile file(tree.path() + "grows.xm", 100);
  ASSERT_TRUE(file.ok());
  std::ofstream(tree.path() + "grows.xm", std::ios::app) << "efgh";
  EXPECT_EQ(file.size(), 4u);
  const std::vector<uint8_t> all = file.readAll({});
  EXPECT_EQ(std::string(all.begin(), all.end()), "abcd");
  // A file that shrank meanwhile gives what it still had.
  std::ofstream(tree.path() + "grows.xm", std::ios::trunc) << "ab";
  const std::vector<uint8_t> shrunk = file.readAll({});
  EXPECT_EQ(std::string(shrunk.begin(), shrunk.end()), "ab");
}

}  // namespace
}  // namespace tk
