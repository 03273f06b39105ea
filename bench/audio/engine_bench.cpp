// CPU per second of playback: the engine (module decoder + mixer + headless output) against
// libopenmpt's own plain render of the same module. Prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "audio/audio_engine.h"
#include "audio/audio_output_headless.h"

namespace {

constexpr int kTickMs = 10;  // the program's timers step the clock in 10 ms ticks
constexpr int kTickFrames = 441;

// The artpack's theme, or a generated square-wave module when the content is absent.
std::string modulePath() {
  const std::string theme = std::string(ARTPACK_ROOT) + "/content/Artpack/Music/zq_main.xm";
  if (std::filesystem::exists(theme)) return theme;
  const std::string path = (std::filesystem::temp_directory_path() / "audio_bench.mod").string();
  std::vector<unsigned char> b(1084 + 1024 + 64, 0);
  const std::string title = "bench";
  std::copy(title.begin(), title.end(), b.begin());
  b[42] = 0; b[43] = 32; b[45] = 64; b[48] = 0; b[49] = 32;  // sample 1: 64 bytes, looped
  b[950] = 1; b[951] = 127;
  std::copy_n("M.K.", 4, b.begin() + 1080);
  for (int row = 0; row < 64; ++row)
    for (int ch = 0; ch < 4; ++ch) {
      const size_t at = 1084 + size_t(row * 4 + ch) * 4;
      const int period = 214 + 20 * ((row + ch) % 8);
      b[at] = uint8_t(period >> 8); b[at + 1] = uint8_t(period); b[at + 2] = 0x10;
    }
  for (int i = 0; i < 64; ++i) b[1084 + 1024 + i] = i < 32 ? 90 : uint8_t(-90);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  return path;
}

void BM_EngineModuleSecond(benchmark::State& state) {
  auto out = std::make_unique<audio::HeadlessAudioOutput>();
  audio::HeadlessAudioOutput& clock = *out;
  auto engine = audio::makeEngine(std::move(out));
  engine->BASS_Init(1, 44100, 0);
  const audio::Handle h = engine->BASS_MusicLoad(modulePath(), audio::kLoop);
  if (h == 0) state.SkipWithError("module did not load");
  engine->BASS_ChannelPlay(h, false);
  int64_t now = 0;
  for (auto _ : state) {
    for (int t = 0; t < 1000 / kTickMs; ++t) clock.advanceTo(now += kTickMs);
  }
  state.counters["audio_s"] = benchmark::Counter(double(state.iterations()));
}

void BM_LibopenmptModuleSecond(benchmark::State& state) {
  std::ifstream file(modulePath(), std::ios::binary);
  std::ostringstream quiet;
  openmpt::module mod(file, quiet);
  mod.set_repeat_count(-1);
  std::vector<float> buffer(kTickFrames * 2);
  for (auto _ : state) {
    for (int t = 0; t < 1000 / kTickMs; ++t)
      mod.read_interleaved_stereo(44100, kTickFrames, buffer.data());
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["audio_s"] = benchmark::Counter(double(state.iterations()));
}

BENCHMARK(BM_EngineModuleSecond)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibopenmptModuleSecond)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the CPU time of every run so the ratio of medians can be printed after the table
// (use --benchmark_repetitions=N on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration)
        cpu[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
    ConsoleReporter::ReportRuns(runs);
  }
  double median(const std::string& name) {
    auto& v = cpu[name];
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  std::map<std::string, std::vector<double>> cpu;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double engine = reporter.median("BM_EngineModuleSecond");
  const double plain = reporter.median("BM_LibopenmptModuleSecond");
  std::cout << "module: " << modulePath() << "\n";
  if (engine > 0 && plain > 0) {
    std::cout << "CPU per second of playback, engine / libopenmpt: " << engine / plain
              << " (target at most 1.15)\n";
  }
  benchmark::Shutdown();
  return 0;
}
