// The three extension tests differ on purpose; a table shows where.
#include "toolkit/file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNames, ExtensionTestsTellNamesApartByTheirOwnRules) {
  struct Case {
    const char* name;
    bool hasPng;     // HasExtension(name, ".png"): first occurrence at the end
    bool endsInPng;  // endsWithExtension(name, "PNG"): ends in ".png", case ignored
  };
  const Case cases[] = {
      {"a.png", true, true},       {"A.PNG", true, true},      {"a.png.png", false, true},
      {"a.pngx", false, false},    {"png", false, false},      {".png", true, true},
      {"a.jpg.png", true, true},   {"apng", false, false},     {"\xc3\xa9.PnG", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::HasExtension(c.name, ".png"), c.hasPng) << c.name;
    EXPECT_EQ(tk::endsWithExtension(c.name, "PNG"), c.endsInPng) << c.name;
  }
}

TEST(FileNames, ExtensionOfTheFileNotTheFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/b.PNG", ".PNG"}, {"a.d/b", ""}, {"a.d\\b", ""}, {"b.tar.gz", ".gz"}, {"noext", ""},
      {"dir/.hidden", ".hidden"}};
  for (auto [path, ext] : cases) EXPECT_EQ(tk::extensionOf(path), ext) << path;
}

TEST(FileNames, LowerAsciiLeavesOtherBytesAlone) {
  EXPECT_EQ(tk::lowerAscii("AbZ\xc3\x89.MP3"), "abz\xc3\x89.mp3");
}

}  // namespace
