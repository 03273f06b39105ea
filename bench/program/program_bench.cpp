// The whole program on the headless backend with the demo artpack: CPU per second of running
// time (starfield, analyser, ticker, sprites and the theme's audio), and the cost of start-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "audio/audio_output_headless.h"
#include "main/program.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"

namespace {

struct Session {
  tk::HeadlessBackend backend;
  tk::Application app{backend};
  audio::HeadlessAudioOutput* output = nullptr;
  std::unique_ptr<audio::AudioEngine> engine;
  std::unique_ptr<artpack::Program> program;

  Session() {
    if (::chdir(ARTPACK_CONTENT_ROOT) != 0) return;
    auto out = std::make_unique<audio::HeadlessAudioOutput>();
    output = out.get();
    engine = audio::makeEngine(std::move(out));
    backend.clockListeners.push_back([this](int64_t ms) { output->advanceTo(ms); });
    program = std::make_unique<artpack::Program>(app, artpack::ProgramSetup{ARTPACK_CONTENT_ROOT, engine.get()});
    program->form1->show();
  }
};

void BM_RunningSecond(benchmark::State& state) {
  Session s;
  if (!s.program || !s.program->form1->AudioReady) {
    state.SkipWithError("demo artpack not found");
    return;
  }
  for (auto _ : state) tk::advanceClock(s.app, s.backend, 1000);
  state.counters["frames_per_cpu_second"] =
      benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunningSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    Session s;
    benchmark::DoNotOptimize(s.program.get());
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
