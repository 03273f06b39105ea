// The whole program on the headless backend with the demo artpack: CPU per second of running
// time (starfield, analyser, ticker, sprites and the theme's audio), and the cost of start-up:
// in a process that already ran it (BM_StartUp), and in a new process from exec to its first
// frame (BM_StartUpNewProcess: loading and linking, fonts, decoders, the theme, the first
// composition; everything the real start-up does except talking to the display server).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "audio/audio_output_headless.h"
#include "app/program.h"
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

// One second of running time; its own function so that a profiler can collect just this.
[[gnu::noinline]] void RunOneSecond(Session& s) { tk::advanceClock(s.app, s.backend, 1000); }

// A second of the program at rest, after the credits have dropped in (the first frames draw
// the whole screen and render the texts once; they are start-up, not rest).
void BM_RunningSecond(benchmark::State& state) {
  Session s;
  if (!s.program || !s.program->form1->player.AudioReady) {
    state.SkipWithError("demo artpack not found");
    return;
  }
  tk::advanceClock(s.app, s.backend, 3000);
  for (auto _ : state) RunOneSecond(s);
  state.counters["frames_per_cpu_second"] =
      benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunningSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same with the first picture of the GFX list in the preview (the credits stopped; the
// analyser, ticker and sprites go on).
void BM_RunningSecondPicture(benchmark::State& state) {
  Session s;
  if (!s.program || !s.program->form1->player.AudioReady) {
    state.SkipWithError("demo artpack not found");
    return;
  }
  s.program->form1->btngfxClick();
  tk::advanceClock(s.app, s.backend, 2000);
  if (s.program->form1->imgbox->picture().empty()) {
    state.SkipWithError("no picture in the preview");
    return;
  }
  for (auto _ : state) RunOneSecond(s);
}
BENCHMARK(BM_RunningSecondPicture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    Session s;
    benchmark::DoNotOptimize(s.program.get());
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// CPU seconds that process `pid` has used so far, all its threads.
double ProcessCpuSeconds(pid_t pid) {
  double total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& t : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream in(t.path() / "schedstat");
    long long ns = 0;
    if (in >> ns) total += double(ns) / 1e9;
  }
  return total;
}

void BM_StartUpNewProcess(benchmark::State& state) {
  double cpu = 0;
  for (auto _ : state) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      if (::chdir(ARTPACK_CONTENT_ROOT) != 0) _exit(126);
      execl(ARTPACK_RUNNER, ARTPACK_RUNNER, "--program-folder", ARTPACK_CONTENT_ROOT, "--workdir",
            ARTPACK_CONTENT_ROOT, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    // The runner answers its first command once the main window has shown its first frame.
    FILE* answers = fdopen(fromChild[0], "r");
    (void)!write(toChild[1], "state\n", 6);
    char line[1 << 16];
    const bool answered = std::fgets(line, sizeof line, answers) != nullptr;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += ProcessCpuSeconds(pid);
    (void)!write(toChild[1], "quit\n", 5);
    close(toChild[1]);
    std::fclose(answers);
    waitpid(pid, nullptr, 0);
    if (!answered) {
      state.SkipWithError("the runner did not start");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["cpu_ms"] = benchmark::Counter(1000.0 * cpu / double(state.iterations()));
}
BENCHMARK(BM_StartUpNewProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
