// The soak: the whole program on the headless backend, driven by a seeded generator of random
// input over every window (the error box included) against a content folder whose files break,
// vanish and change while it runs. After every step it checks what must always hold; at the
// end it compares the memory in use over the first 10,000 events with that over the last.
//   artpack-soak [--events N] [--seed N] [--artpack DIR] [--max-rss-growth PERCENT]
//                [--rss-every N] [--memory-report N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "audio/audio_engine.h"
#include "audio/audio_output_headless.h"
#include "runner/soak_content.h"
#include "runner/soak_invariants.h"
#include "runner/soak_memory.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"

namespace artpack::soak {
namespace {

struct Options {
  long events = 20000;
  uint64_t seed = 1;
  std::string artpack = ARTPACK_DEMO_CONTENT;
  double maxRssGrowth = -1;  // percent; negative: report only
  long rssEvery = 0;         // print the memory in use every so many events
  long memoryReport = -1;    // print where it lives every so many events (0: at the end only)
};

// A figure in KiB from /proc/self/status: "VmRSS:" (in use now) or "VmHWM:" (the peak).
long statusKiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == field) return (in >> value) ? value : 0;
    in.ignore(4096, '\n');
  }
  return 0;
}

long rssKiB() { return statusKiB("VmRSS:"); }
long peakRssKiB() { return statusKiB("VmHWM:"); }

long median(std::vector<long> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Each figure of the breakdown, the median over a window of samples.
MemoryBreakdown median(const std::vector<MemoryBreakdown>& samples) {
  MemoryBreakdown m;
  for (long MemoryBreakdown::*figure :
       {&MemoryBreakdown::rssKiB, &MemoryBreakdown::shadowKiB, &MemoryBreakdown::allocatorKiB,
        &MemoryBreakdown::anonKiB, &MemoryBreakdown::fileKiB, &MemoryBreakdown::liveHeapKiB,
        &MemoryBreakdown::heapSizeKiB}) {
    std::vector<long> v;
    v.reserve(samples.size());
    for (const MemoryBreakdown& s : samples) v.push_back(s.*figure);
    m.*figure = median(std::move(v));
  }
  return m;
}

// One run of the program, from start-up until it ends itself (Esc, the close mark).
struct Session {
  explicit Session(const std::string& folder, uint64_t seed) : backend({1024, 768}), app(backend) {
    auto out = std::make_unique<audio::HeadlessAudioOutput>();
    output = out.get();
    engine = audio::makeEngine(std::move(out));
    backend.clockListeners.emplace_back([this](int64_t ms) { output->advanceTo(ms); });
    app.random().seed(seed);
    backend.seedBase = seed;
    program = std::make_unique<Program>(app, ProgramSetup{folder, engine.get()});
    app.guarded([this] { program->form1->show(); });
    app.updateForms();
  }
  ~Session() { program.reset(); }

  void pump() {
    tk::Event e;
    while (!app.terminated() && backend.waitEvent(e, backend.nowMs())) app.dispatch(e);
    app.updateForms();
  }

  tk::HeadlessBackend backend;
  tk::Application app;
  audio::HeadlessAudioOutput* output = nullptr;
  std::unique_ptr<audio::AudioEngine> engine;
  std::unique_ptr<Program> program;
};

constexpr tk::Key kKeys[] = {tk::Key::Escape,   tk::Key::Left,   tk::Key::Right, tk::Key::Up,
                             tk::Key::Down,     tk::Key::Home,   tk::Key::End,   tk::Key::PageUp,
                             tk::Key::PageDown, tk::Key::Return, tk::Key::Other};
constexpr char32_t kChars[] = {U'a', U'n', U'k', U'Z', U' ', U'.', U'1', U'\u00e9', U'\U0001F600'};

class Soak {
 public:
  Soak(const Options& o, const std::string& folder)
      : options_(o), folder_(folder), content_(folder, o.artpack) {
    random_.seed(o.seed);
    session_ = std::make_unique<Session>(folder_ + "/", o.seed);
  }

  int run() {
    // Memory in use, sampled every 100 events: what is loaded at one moment (a picture, a
    // module) moves it by several MiB, so windows of samples are compared, not two moments.
    std::vector<long> firstWindow, lastWindow;
    std::vector<MemoryBreakdown> firstBreakdowns, lastBreakdowns;
    const bool breakdown = options_.memoryReport >= 0;
    const long window = std::min<long>(10000, options_.events);
    for (long i = 1; i <= options_.events; ++i) {
      std::string what;
      try {
        what = step();
        if (session_->app.terminated()) {
          ++restarts_;
          session_.reset();
          session_ = std::make_unique<Session>(folder_ + "/", options_.seed + restarts_);
          what += "; program ended, started again";
        }
      } catch (const std::exception& e) {
        return fail(i, what, std::string("exception escaped: ") + e.what());
      } catch (...) {
        return fail(i, what, "unknown exception escaped");
      }
      remember(what);
      std::string broken = checkInvariants(*session_->program, session_->app);
      if (broken.empty() && viewerStep_) {
        broken = checkViewerStep(*session_->program, errorShownInStep_);
        ++viewerSteps_;
      }
      if (!broken.empty()) return fail(i, what, broken);
      if (i % 100 == 0) {
        const long rss = rssKiB();
        if (i <= window) firstWindow.push_back(rss);
        if (i > options_.events - window) lastWindow.push_back(rss);
        if (breakdown && i <= window) firstBreakdowns.push_back(readMemoryBreakdown());
        if (breakdown && i > options_.events - window)
          lastBreakdowns.push_back(readMemoryBreakdown());
      }
      if (options_.rssEvery > 0 && i % options_.rssEvery == 0)
        std::printf("soak: event %ld, RSS %ld KiB\n", i, rssKiB());
      if (options_.memoryReport > 0 && i % options_.memoryReport == 0)
        std::printf("soak: event %ld, %s\n", i, describeMemory(readMemoryBreakdown()).c_str());
      std::fflush(stdout);  // a long run shows its progress as it goes, also into a file
    }
    const long rssFirst = median(firstWindow), rssLast = median(lastWindow);
    const double growth = rssFirst ? 100.0 * double(rssLast - rssFirst) / double(rssFirst) : 0;
    std::printf(
        "soak: %ld events, seed %llu, %d restarts, %d content changes, %d error boxes, "
        "%d viewer steps\n",
        options_.events, static_cast<unsigned long long>(options_.seed), restarts_, changes_,
        errorBoxes_, viewerSteps_);
    std::printf(
        "soak: RSS median over the first %ld events %ld KiB, over the last %ld events "
        "%ld KiB (%+.1f %%); peak %ld KiB\n",
        window, rssFirst, window, rssLast, growth, peakRssKiB());
    if (breakdown) {
      std::printf("soak: medians over the first %ld events: %s\n", window,
                  describeMemory(median(firstBreakdowns)).c_str());
      std::printf("soak: medians over the last %ld events: %s\n", window,
                  describeMemory(median(lastBreakdowns)).c_str());
    }
    if (options_.maxRssGrowth >= 0 && rssFirst && growth > options_.maxRssGrowth) {
      std::printf("soak: memory grew more than %.1f %%\n", options_.maxRssGrowth);
      return 1;
    }
    return 0;
  }

 private:
  int pick(int n) { return random_(n); }

  // The window input goes to: one of the visible ones, the error box whenever it is open.
  const tk::Form* targetForm() {
    std::vector<const tk::Form*> shown;
    for (const tk::Form* f : session_->app.forms())
      if (f->visible()) shown.push_back(f);
    if (shown.empty()) return nullptr;
    return shown[size_t(pick(int(shown.size())))];
  }

  // A screen point: mostly on one of the target's controls, sometimes anywhere near it.
  tk::Point pointOn(const tk::Form* f) {
    tk::HeadlessBackend& b = session_->backend;
    if (!f) return {pick(1024), pick(768)};
    const tk::Point origin = b.windowPosition(f->windowId());
    tk::Rect r{0, 0, f->width(), f->height()};
    if (pick(10) < 7 && !f->controls().empty()) {
      const auto& c = f->controls()[size_t(pick(int(f->controls().size())))];
      // The close mark ends the program: aimed at rarely, so that one run lasts a while.
      const bool closes = c.get() == session_->program->form1->shutd;
      if (c->visible() && (!closes || pick(10) == 0) && c->bounds().width() > 0 &&
          c->bounds().height() > 0)
        r = c->bounds();
    } else {
      r = {r.left - 8, r.top - 8, r.right + 8, r.bottom + 8};
    }
    return {origin.x + r.left + pick(std::max(1, r.width())),
            origin.y + r.top + pick(std::max(1, r.height()))};
  }

  std::string step() {
    Session& s = *session_;
    const bool boxWasOpen = s.app.errorBoxOpen();
    viewerStep_ = false;
    std::string what;
    using T = tk::Event::Type;
    const tk::MouseButton button = pick(8) == 0 ? tk::MouseButton::Right : tk::MouseButton::Left;
    const int kind = pick(100);
    if (kind < 28) {
      const tk::Point p = pointOn(targetForm());
      s.backend.postMouse(T::MouseMove, p, button);
      what = "move " + describe(p);
    } else if (kind < 36) {
      const tk::Point p = pointOn(targetForm());
      s.backend.postMouse(T::MouseDown, p, button);
      what = "press " + describe(p);
    } else if (kind < 44) {
      const tk::Point p = pointOn(targetForm());
      s.backend.postMouse(T::MouseUp, p, button);
      what = "release " + describe(p);
    } else if (kind < 62) {
      const tk::Point p = pointOn(targetForm());
      s.backend.postMouse(T::MouseDown, p, button);
      s.backend.postMouse(T::MouseUp, p, button);
      what = "click " + describe(p) + " on window " + std::to_string(s.backend.windowAt(p));
    } else if (kind < 66) {
      const tk::Point p = pointOn(targetForm());
      const int n = pick(7) - 3;
      s.backend.postMouse(T::Wheel, p, tk::MouseButton::Left, n);
      what = "wheel " + describe(p) + " " + std::to_string(n);
    } else if (kind < 74) {
      // Esc in the main window ends the program: rarer there, so that one run lasts a while.
      const bool inMain = s.backend.focused() == s.program->form1->windowId();
      const bool escape = pick(inMain ? 400 : 10) == 0;
      const tk::Key key = escape ? tk::Key::Escape
                                 : kKeys[1 + size_t(pick(int(std::size(kKeys)) - 1))];
      s.backend.postKey(key);
      const tk::WindowId focused = s.backend.focused();
      viewerStep_ = (key == tk::Key::Left || key == tk::Key::Right) &&
                    ((s.program->form3->visible() && focused == s.program->form3->windowId()) ||
                     (s.program->form4->visible() && focused == s.program->form4->windowId()));
      what = "key " + std::to_string(int(key)) + " to window " +
             std::to_string(s.backend.focused());
    } else if (kind < 77) {
      const char32_t c = kChars[size_t(pick(int(std::size(kChars))))];
      s.backend.postChar(c);
      what = "char " + std::to_string(int(c));
    } else if (kind < 98) {
      const int ms = pick(4) == 0 ? pick(400) : pick(40);
      tk::advanceClock(s.app, s.backend, ms);
      what = "advance " + std::to_string(ms);
    } else if (kind < 99) {
      s.backend.restore(s.program->form1->windowId());
      what = "restore";
    } else {
      what = content_.churn(random_);
      ++changes_;
    }
    s.pump();
    errorShownInStep_ = !boxWasOpen && s.app.errorBoxOpen();
    errorBoxes_ += errorShownInStep_;
    return what;
  }

  static std::string describe(tk::Point p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }

  void remember(const std::string& what) {
    recent_.push_back(what);
    if (recent_.size() > 60) recent_.pop_front();
  }

  int fail(long event, const std::string& what, const std::string& why) {
    remember(what);
    const TForm1& f = *session_->program->form1;
    std::fprintf(stderr,
                 "soak: seed %llu, event %ld: %s\n(list shows %d, selection %d, CurrentGfx %d, "
                 "CurrentAscii %d, CurrentTrack %d, error box %d)\nlast events:\n",
                 static_cast<unsigned long long>(options_.seed), event, why.c_str(),
                 int(f.browser.ListShows()), f.files->itemIndex(), f.browser.CurrentGfx,
                 f.browser.CurrentAscii, f.player.CurrentTrack, int(session_->app.errorBoxOpen()));
    for (const std::string& e : recent_) std::fprintf(stderr, "  %s\n", e.c_str());
    return 1;
  }

  Options options_;
  std::string folder_;
  SoakContent content_;
  tk::Random random_;
  std::unique_ptr<Session> session_;
  std::deque<std::string> recent_;
  bool viewerStep_ = false;  // the step was an arrow key in a viewer
  bool errorShownInStep_ = false;
  int restarts_ = 0, changes_ = 0, errorBoxes_ = 0, viewerSteps_ = 0;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--events") o.events = std::stol(v);
    else if (a == "--seed") o.seed = std::stoull(v);
    else if (a == "--artpack") o.artpack = v;
    else if (a == "--max-rss-growth") o.maxRssGrowth = std::stod(v);
    else if (a == "--rss-every") o.rssEvery = std::stol(v);
    else if (a == "--memory-report") o.memoryReport = std::stol(v);
    else return false;
  }
  return argc % 2 == 1;
}

// A fresh folder of our own in the system's temporary folder ("artpack-soak-" and six random
// letters, only its owner may enter), or "" when none could be made.
std::string makeScratchFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return {};
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 pick(seed());
  std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "artpack-soak-";
    for (int i = 0; i < 6; ++i) name += kLetters[letter(pick)];
    const fs::path folder = base / name;
    if (fs::create_directory(folder, ec)) {
      fs::permissions(folder, fs::perms::owner_all, ec);
      return folder.string();
    }
    if (ec) return {};  // not a name taken: the folder cannot be made at all
  }
  return {};
}

}  // namespace
}  // namespace artpack::soak

int main(int argc, char** argv) {
  artpack::soak::Options options;
  if (!artpack::soak::parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: artpack-soak [--events N] [--seed N] [--artpack DIR] "
                 "[--max-rss-growth PERCENT] [--rss-every N] [--memory-report N]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string folder = artpack::soak::makeScratchFolder();
  if (folder.empty()) return 2;
  // Files are loaded relative to the working directory: the content folder's own.
  std::error_code ec;
  fs::current_path(folder, ec);
  if (ec) return 2;
  int rc;
  {
    artpack::soak::Soak soak(options, folder);
    rc = soak.run();
  }
  fs::remove_all(folder, ec);
  return rc;
}
