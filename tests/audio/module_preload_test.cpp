// A module parsed ahead of its load is taken only by a load of exactly the same bytes.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <filesystem>
#include <fstream>

#include "audio/file_bytes.h"
#include "audio/module_channel.h"  // kMaxModuleBytes
#include "audio/module_preload.h"
#include "temp_tree.h"

namespace audio {
namespace {

using artpack::testing_support::TempTree;

const std::string kTheme = std::string(ARTPACK_ROOT) + "/content/Artpack/Music/zq_main.xm";

std::vector<unsigned char> bytesOf(const std::string& path) {
  return *readFileBytes(path, kMaxModuleBytes);
}

TEST(ModulePreload, TheLoadOfTheSameBytesTakesTheParsedModuleOnce) {
  PreloadModule(kTheme);
  const auto bytes = bytesOf(kTheme);
  std::unique_ptr<openmpt::module> mod = TakePreloadedModule(bytes);
  ASSERT_TRUE(mod);
  EXPECT_GT(mod->get_duration_seconds(), 1.0);
  EXPECT_FALSE(TakePreloadedModule(bytes)) << "a preload is used up by its load";
}

TEST(ModulePreload, AFileThatChangedOrIsNoModuleIsParsedAgain) {
  TempTree tree;
  const std::string path = (tree.root() / "theme.xm").string();
  std::filesystem::copy_file(kTheme, path);
  PreloadModule(path);
  std::vector<unsigned char> changed = bytesOf(path);
  changed.back() ^= 0xff;  // the file as the load reads it, after a change
  EXPECT_FALSE(TakePreloadedModule(changed));

  tree.file("noise.xm", "not a module at all");
  PreloadModule((tree.root() / "noise.xm").string());
  EXPECT_FALSE(TakePreloadedModule(bytesOf((tree.root() / "noise.xm").string())));

  PreloadModule((tree.root() / "absent.xm").string());
  EXPECT_FALSE(TakePreloadedModule(changed));
}

}  // namespace
}  // namespace audio
