// Building the window outline from the 800 x 600 skin (done once at start-up).
#include <benchmark/benchmark.h>

#include "main/embedded_pictures.h"
#include "main/skin_region.h"

namespace {

// Times decoding the embedded skin and turning its bitmap into a window region as separate
// benchmarks. The region benchmark decodes once before its loop, so only BuildSkinRegion is timed,
// and it skips itself when the picture is empty.
void BM_BuildSkinRegion(benchmark::State& state) {
  const tk::Picture skin = artpack::EmbeddedPicture("skin.bmp");
  if (skin.empty()) {
    state.SkipWithError("no skin in this build");
    return;
  }
  for (auto _ : state) {
    auto region = artpack::BuildSkinRegion(skin.bitmap());
    benchmark::DoNotOptimize(region);
  }
}
BENCHMARK(BM_BuildSkinRegion)->Unit(benchmark::kMicrosecond);

void BM_DecodeSkin(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(artpack::EmbeddedPicture("skin.bmp"));
}
BENCHMARK(BM_DecodeSkin)->Unit(benchmark::kMicrosecond);

}  // namespace
