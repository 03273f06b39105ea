// Catalogue build with 10,000 files in each of the three content folders.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "main/catalogue.h"

namespace {

// Fills a fresh temporary folder with empty files and times artpack::BuildCatalogue over it. The
// tree is made on the benchmark's first call and kept in a static for later calls, so creating the
// files stays outside the timed loop.
std::string makeTree() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "artpack-bench-XXXXXX").string();
  const std::filesystem::path root = mkdtemp(tmpl.data());
  const std::pair<const char*, std::vector<const char*>> folders[] = {
      {"Music", {"xm", "MOD", "it", "s3m", "mp3"}}, {"GFX", {"png", "JPG", "gif"}}, {"ASCII", {"png"}}};
  std::mt19937 rng(1);
  for (const auto& [folder, exts] : folders) {
    const auto dir = root / "Artpack" / folder;
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 10000; ++i) {
      // The index i keeps names unique when rng() repeats a number; without it a repeat could
      // reopen an existing file and leave fewer than 10,000.
      std::string name = "Track_" + std::to_string(rng() % 1000000) + "_" + std::to_string(i) + "." +
                         exts[i % exts.size()];
      if (i % 3 == 0) name[0] = 't';
      std::ofstream(dir / name) << "";
    }
  }
  return root.string() + "/";
}

void BM_BuildCatalogue(benchmark::State& state) {
  static const std::string root = makeTree();
  for (auto _ : state) {
    auto c = artpack::BuildCatalogue(root);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
