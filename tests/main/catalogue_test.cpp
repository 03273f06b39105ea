/*
 * Builds small folder trees on disk and checks which names the catalogue lists for its three
 * folders, in what order, and at which index it finds the theme. A table of cases drives the music
 * checks: each case's files go into a fresh tree, the catalogue is built from that tree's path,
 * and the result is compared with the expected list. The remaining tests cover folders named like
 * files, missing folders, names that are not UTF-8, and the plain lister, whose order is the file
 * system's own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "case_name.h"
#include "main/catalogue.h"
#include "temp_tree.h"
#include "toolkit/file_names.h"

namespace artpack {
namespace {

using testing_support::TempTree;
using List = std::vector<std::string>;

struct CatalogueCase {
  const char* what;
  List musicFiles;  // files created in Artpack/Music
  List expectedMusic;
  // Position in expectedMusic, not in the order of creation; -1 when no name matches the theme
  // exactly.
  int themeIndex;
};

class CatalogueCases : public testing::TestWithParam<CatalogueCase> {};

// Whether the file system keeps two names that differ only in case apart (Linux's do;
// Windows' and macOS's take them for one file), asked of the system itself.
bool keepsCaseOnlyTwins() {
  TempTree tree;
  tree.file("a");
  tree.file("A");
  // The tree holds nothing else, so the count is 2 when the names stay apart and 1 when the second
  // reached the first file.
  return std::distance(std::filesystem::directory_iterator(tree.root()),
                       std::filesystem::directory_iterator()) == 2;
}

bool hasCaseOnlyTwins(const List& names) {
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j)
      if (names[i] != names[j] && tk::lowerAscii(names[i]) == tk::lowerAscii(names[j])) return true;
  return false;
}

TEST_P(CatalogueCases, SortsAndFindsTheTheme) {
  const CatalogueCase& c = GetParam();
  // Where twins share one file, fewer entries would exist than the case expects.
  if (hasCaseOnlyTwins(c.musicFiles) && !keepsCaseOnlyTwins())
    GTEST_SKIP() << "this file system takes names that differ only in case for one file";
  TempTree tree;
  tree.folder("Artpack/Music");
  for (const auto& name : c.musicFiles) tree.file("Artpack/Music/" + name);
  const Catalogue cat = BuildCatalogue(tree.path());
  EXPECT_EQ(cat.MusicFiles, c.expectedMusic) << c.what;
  EXPECT_EQ(cat.themeIndex, c.themeIndex) << c.what;
}

// Twins tie once case is ignored, so bytes decide: 'B' (0x42) comes before 'b' (0x62). The two
// twin cases swap the creation order within each pair, so a sort that left ties as found could not
// be relied on to pass both.
INSTANTIATE_TEST_SUITE_P(
    Music, CatalogueCases,
    testing::Values(
        CatalogueCase{"case ignored in sorting", {"b.xm", "A.mod", "c.S3M"}, {"A.mod", "b.xm", "c.S3M"}, -1},
        CatalogueCase{"theme found in sorted place", {"zz.it", "zq_main.xm", "a.mp3"}, {"a.mp3", "zq_main.xm", "zz.it"}, 1},
        CatalogueCase{"theme in capitals is not the theme", {"ZQ_MAIN.XM", "b.mod"}, {"b.mod", "ZQ_MAIN.XM"}, -1},
        CatalogueCase{"short names counted but empty", {".it", "ab.xm"}, {"", "ab.xm"}, -1},
        CatalogueCase{"unlisted extensions ignored", {"a.wav", "b.txt", "c.mp3", "d.xmx", "e.mod.bak"}, {"c.mp3"}, -1},
        CatalogueCase{"hidden files included", {".hidden.xm", "v.xm"}, {".hidden.xm", "v.xm"}, -1},
        CatalogueCase{"case-only twins in byte order", {"b.xm", "B.xm", "a.MOD", "A.mod"}, {"A.mod", "a.MOD", "B.xm", "b.xm"}, -1},
        CatalogueCase{"the same, made the other way round", {"A.mod", "a.MOD", "B.xm", "b.xm"}, {"A.mod", "a.MOD", "B.xm", "b.xm"}, -1},
        CatalogueCase{"every mask", {"1.XM", "2.mod", "3.It", "4.s3M", "5.Mp3"}, {"1.XM", "2.mod", "3.It", "4.s3M", "5.Mp3"}, -1}),
    testing_support::NamedByWhat());

TEST(Catalogue, FoldersAndMissingFoldersYieldNothing) {
  TempTree tree;
  // A folder whose name fits the mask must still be left out.
  tree.folder("Artpack/GFX/folder.png");
  tree.file("Artpack/GFX/pic.JPG");
  tree.file("Artpack/GFX/pic.jpeg");
  tree.file("Artpack/GFX/pic.bmp");
  tree.file("Artpack/ASCII/Page.PNG");
  // Only the folder's own entries count, so a matching file one level down stays unlisted.
  tree.file("Artpack/ASCII/sub/deep.png");
  const Catalogue cat = BuildCatalogue(tree.path());
  EXPECT_EQ(cat.GfxFiles, (List{"pic.JPG"}));
  EXPECT_EQ(cat.AsciiFiles, (List{"Page.PNG"}));
  EXPECT_TRUE(cat.MusicFiles.empty());

  const Catalogue none = BuildCatalogue(tree.path() + "nowhere/");
  EXPECT_TRUE(none.MusicFiles.empty() && none.GfxFiles.empty() && none.AsciiFiles.empty());
}

TEST(Catalogue, NamesThatAreNotUtf8StayListed) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16: every one has a UTF-8 form";
#endif
  TempTree tree;
  // The escape ends at the dot, leaving the lone byte E9, which UTF-8 allows only before
  // continuation bytes.
  tree.file("Artpack/GFX/caf\xe9.png");
  tree.file("Artpack/GFX/cafe.png");
  const Catalogue cat = BuildCatalogue(tree.path());
  ASSERT_EQ(cat.GfxFiles.size(), 2u);
  EXPECT_NE(std::find(cat.GfxFiles.begin(), cat.GfxFiles.end(), "caf\xe9.png"), cat.GfxFiles.end());
}

TEST(Catalogue, ListFilesKeepsFileSystemOrderAndSkipsFolders) {
  TempTree tree;
  tree.file("a.png");
  tree.folder("b.png");
  tree.file("c.PNG");
  tree.file("d.png");
  // The order in which the file system reports the entries, asked independently.
  List expected;
  for (const auto& entry : std::filesystem::directory_iterator(tree.path()))
    if (entry.is_regular_file()) expected.push_back(entry.path().filename().string());
  EXPECT_EQ(ListFiles(tree.path(), "PNG"), expected);
  // Guards the comparison above, which two empty lists would also pass.
  EXPECT_EQ(expected.size(), 3u);
}

}  // namespace
}  // namespace artpack
