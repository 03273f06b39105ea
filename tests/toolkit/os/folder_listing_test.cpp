/*
 * Checks which entries of a folder a listing returns and that their names come back unaltered,
 * using small trees of files, folders and links on the real file system. Results are compared as
 * sets, so the order of the listing plays no part; a set also hides duplicates, which is why one
 * test checks the plain count as well.
 */
#include "toolkit/os/folder_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "temp_tree.h"

namespace tk::os {
namespace {

using artpack::testing_support::TempTree;
using Names = std::set<std::string>;

Names listAll(const std::string& folder) {
  const auto names = listFiles(folder, [](std::string_view) { return true; });
  return {names.begin(), names.end()};
}

TEST(FolderListing, OddNamesComeBackByteForByte) {
  const TempTree tree;
  const Names odd = {"plain.png", "with space.xm", "back\\slash.png", "new\nline.gif",
                     "caf\xe9.png",  // not UTF-8
                     "\xe6\x97\xa5\xe6\x9c\xac.png", "Gr\xc3\xbc\xc3\x9f" "e.MOD", ".hidden", "-"};
  for (const auto& name : odd) tree.file(name);
  EXPECT_EQ(listAll(tree.path()), odd);
}

TEST(FolderListing, FoldersAndLinksToThemAreLeftOut) {
  const TempTree tree;
  namespace fs = std::filesystem;
  tree.file("file.png");
  tree.folder("folder.png");
  // A link is judged by what it leads to: this one goes although its target is named like a
  // picture, the next one stays.
  fs::create_symlink(tree.root() / "folder.png", tree.root() / "link to folder.png");
  fs::create_symlink(tree.root() / "file.png", tree.root() / "link to file.png");
  fs::create_symlink(tree.root() / "nothing", tree.root() / "dangling.png");
  // "." and ".." are folders too; a dangling link is no folder.
  EXPECT_EQ(listAll(tree.path()), (Names{"file.png", "link to file.png", "dangling.png"}));
}

TEST(FolderListing, OnlyWantedNamesAndNothingFromAMissingFolder) {
  const TempTree tree;
  for (const char* name : {"a.png", "b.txt", "c.png"}) tree.file(name);
  std::vector<std::string> asked;
  const auto names = listFiles(tree.path(), [&](std::string_view name) {
    asked.emplace_back(name);
    // The length check has to come first: "." and ".." are offered too, and for them size() - 4
    // would wrap round and substr would throw.
    return name.size() > 4 && name.substr(name.size() - 4) == ".png";
  });
  EXPECT_EQ(Names(names.begin(), names.end()), (Names{"a.png", "c.png"}));
  EXPECT_EQ(names.size(), 2u);
  // Every entry was offered, "." and ".." with them.
  EXPECT_EQ(Names(asked.begin(), asked.end()), (Names{".", "..", "a.png", "b.txt", "c.png"}));
  // A path that is missing or names a file gives an empty list, not an exception.
  EXPECT_TRUE(listAll(tree.path() + "missing/").empty());
  EXPECT_TRUE(listAll(tree.path() + "a.png/").empty());
}

}  // namespace
}  // namespace tk::os
