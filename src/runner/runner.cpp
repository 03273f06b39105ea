// The scripted runner: the whole program on the headless backend, driven by commands on
// standard input, one a line. See README.md ("The scripted runner") for the commands.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>

#include "app/program.h"
#include "audio/audio_engine.h"
#include "audio/audio_output_headless.h"
#include "main/media_controls.h"
#include "runner/json_writer.h"
#include "runner/png_writer.h"
#include "runner/recording_engine.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"

namespace artpack {
namespace {

struct Options {
  std::string programFolder;
  std::string workDir;
  tk::Size screen{1024, 768};
  long long seed = 0;
  // Kept apart from the number, so that --seed 0 still counts as a seed given.
  bool seeded = false;
  std::string captureWav;
  bool hold = false;  // start without showing the main window (command: show)
};

void usage() {
  std::fprintf(stderr,
               "usage: artpack-runner --program-folder DIR [--workdir DIR] [--screen WxH]\n"
               "                      [--seed N] [--capture-wav FILE] [--hold]  < commands\n");
}

bool parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--program-folder") o.programFolder = next();
    else if (a == "--workdir") o.workDir = next();
    else if (a == "--screen") {
      const std::string s = next();
      // Both numbers must be read: 800x600 gives 2 and is taken, 800 alone gives 1 and is refused.
      if (std::sscanf(s.c_str(), "%dx%d", &o.screen.w, &o.screen.h) != 2) return false;
    } else if (a == "--seed") {
      o.seed = std::stoll(next());
      o.seeded = true;
    } else if (a == "--capture-wav") o.captureWav = next();
    else if (a == "--hold") o.hold = true;
    else return false;
  }
  if (o.programFolder.empty()) return false;
  if (o.programFolder.back() != '/') o.programFolder += '/';
  return true;
}

const std::map<std::string, tk::Key> kKeys = {
    {"Esc", tk::Key::Escape},    {"Left", tk::Key::Left},     {"Right", tk::Key::Right},
    {"Up", tk::Key::Up},         {"Down", tk::Key::Down},     {"Home", tk::Key::Home},
    {"End", tk::Key::End},       {"PageUp", tk::Key::PageUp}, {"PageDown", tk::Key::PageDown},
    {"Return", tk::Key::Return},
};

// One session of the program. Input commands post events to the backend and pump them through the
// application before the next line is read, so a later state command sees their effect.
class Runner {
 public:
  Runner(const Options& o, std::string startDir)
      : options_(o), startDir_(std::move(startDir)), backend_(o.screen), app_(backend_) {
    auto output = std::make_unique<audio::HeadlessAudioOutput>();
    // The output is moved into makeEngine below, so this raw pointer is what the clock listener
    // uses; it owns nothing.
    output_ = output.get();
    if (!o.captureWav.empty()) output_->captureTo(o.captureWav);
    engine_ = audio::makeEngine(std::move(output));
    recorder_ = std::make_unique<RecordingEngine>(engine_.get());
    // Hands the backend's time to the audio output, so that sound keeps to the clock the advance
    // command moves.
    backend_.clockListeners.emplace_back([this](int64_t ms) { output_->advanceTo(ms); });
    if (o.seeded) {
      // Both seeds are set before the Program is built, so that its start-up already runs with
      // them.
      app_.random().seed(static_cast<uint64_t>(o.seed));
      backend_.seedBase = static_cast<uint64_t>(o.seed);  // start-up seeds from the clock
    }
    // The program gets the recorder in place of the engine, so the engine calls it makes pass
    // through the log that state prints.
    program_ = std::make_unique<Program>(app_, ProgramSetup{o.programFolder, recorder_.get()});
    if (!o.hold) showMainWindow();
  }

  // The mark goes into the log before the window is shown, so engineCalls tells the calls made
  // while the Program was built from those made by showing it. Each show command adds another
  // mark.
  void showMainWindow() {
    recorder_->mark("MainWindowShown");
    app_.guarded([this] { program_->form1->show(); });
    app_.updateForms();
  }

  ~Runner() {
    program_.reset();  // destroys the windows; the main window releases the engine
  }

  // Runs one command; false when the session should end.
  bool command(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    // Blank and comment lines keep the session going. cmd[0] is read only once a word was found,
    // so cmd is not empty there.
    if (!(in >> cmd) || cmd[0] == '#') return true;
    if (cmd == "advance") {
      long long ms = 0;
      in >> ms;
      tk::advanceClock(app_, backend_, ms);
    } else if (cmd == "target") {
      in >> target_;
    } else if (cmd == "move" || cmd == "press" || cmd == "release" || cmd == "click") {
      int x = 0, y = 0;
      std::string b;
      in >> x >> y >> b;
      // Any word but right, and no word at all, means the left button.
      const tk::MouseButton button = b == "right" ? tk::MouseButton::Right : tk::MouseButton::Left;
      // Worked out once for both halves of a click, so the release goes to the same screen point
      // even if the press moved the window.
      const tk::Point p = toScreen(x, y);
      using T = tk::Event::Type;
      if (cmd == "move") post(T::MouseMove, p, button);
      // A click is a press and a release, and post() pumps after each: the press is dispatched
      // before the release is queued.
      if (cmd == "press" || cmd == "click") post(T::MouseDown, p, button);
      if (cmd == "release" || cmd == "click") post(T::MouseUp, p, button);
    } else if (cmd == "wheel") {
      int x = 0, y = 0, n = 0;
      in >> x >> y >> n;
      post(tk::Event::Type::Wheel, toScreen(x, y), tk::MouseButton::Left, n);
    } else if (cmd == "key") {
      std::string k;
      in >> k;
      // Names are matched with their case: Left posts the arrow key, but left is not in the map
      // and posts the character l.
      auto it = kKeys.find(k);
      if (it != kKeys.end()) backend_.postKey(it->second);
      else if (!k.empty()) backend_.postChar(static_cast<unsigned char>(k[0]));
      pump();
    } else if (cmd == "close") {
      // A window manager's close request (Alt+F4) on the window named.
      std::string window;
      in >> window;
      if (const tk::Form* f = formNamed(window)) {
        tk::Event e;
        e.type = tk::Event::Type::Close;
        e.window = f->windowId();
        backend_.postEvent(e);
        pump();
      }
    } else if (cmd == "media") {
      // The desktop's player controls, as the session bus would call them.
      std::string what;
      in >> what;
      media(what, in);
    } else if (cmd == "show") {
      showMainWindow();
    } else if (cmd == "dismiss") {
      app_.dismissErrorBox();
      app_.updateForms();
    } else if (cmd == "restore") {
      backend_.restore(program_->form1->windowId());
      pump();
    } else if (cmd == "screenshot") {
      std::string window, path;
      in >> window >> path;
      const tk::Form* f = formNamed(window);
      // A relative path is taken from where the runner was started, not from --workdir.
      if (!path.empty() && path[0] != '/') path = startDir_ + "/" + path;
      // What the window shows: its frame and the layers shown over it, as presented.
      const tk::HeadlessBackend::Window* w = f ? backend_.window(f->windowId()) : nullptr;
      if (!w || !WritePng(w->frame, path)) std::fprintf(stderr, "runner: screenshot failed\n");
    } else if (cmd == "state") {
      // std::endl flushes, so a script waiting on the pipe gets the whole line before it sends its
      // next command.
      std::cout << state() << std::endl;
    } else if (cmd == "quit") {
      return false;
    } else {
      std::fprintf(stderr, "runner: unknown command: %s\n", line.c_str());
    }
    return !app_.terminated();
  }

 private:
  tk::Form* formNamed(const std::string& name) const {
    if (name == "main" || name == "Form1") return program_->form1.get();
    if (name == "form3" || name == "Form3") return program_->form3.get();
    if (name == "form4" || name == "Form4") return program_->form4.get();
    for (tk::Form* f : app_.forms())
      if (f->name() == name || (name == "error" && f->name() == "ErrorBox")) return f;
    return nullptr;
  }

  tk::Point toScreen(int x, int y) {
    if (target_ == "screen") return {x, y};
    const tk::Form* f = formNamed(target_);
    // With the target window at 100, 50, the point 10, 20 becomes 110, 70 on the screen. An
    // unknown target counts as origin 0, 0, so the point is taken as a screen point.
    const tk::Point origin = f ? backend_.windowPosition(f->windowId()) : tk::Point{};
    return {origin.x + x, origin.y + y};
  }

  void post(tk::Event::Type type, tk::Point p, tk::MouseButton b, int wheel = 0) {
    backend_.postMouse(type, p, b, wheel);
    pump();
  }

  void media(const std::string& what, std::istringstream& in) {
    TForm1& f = *program_->form1;
    if (what == "volume") {
      double v = 0;
      if (in >> v) app_.guarded([&] { f.SetMediaVolume(BarVolume(v)); });
    } else if (const auto c = ParseMediaCommand(what)) {
      app_.guarded([&] { f.RunMediaCommand(*c); });
    } else {
      std::fprintf(stderr, "runner: unknown media command: %s\n", what.c_str());
    }
    pump();
  }

  // Dispatches until waitEvent, asked with the current time, gives no more events or the program
  // ends. The forms are updated once, after the whole batch.
  void pump() {
    tk::Event e;
    while (!app_.terminated() && backend_.waitEvent(e, backend_.nowMs())) app_.dispatch(e);
    app_.updateForms();
  }

  std::string state();

  Options options_;
  std::string startDir_;
  // The order of these members matters: they are destroyed last to first, so the recorder goes
  // before the engine it points to, and the application before the backend it was built on.
  tk::HeadlessBackend backend_;
  tk::Application app_;
  audio::HeadlessAudioOutput* output_ = nullptr;
  std::unique_ptr<audio::AudioEngine> engine_;
  std::unique_ptr<RecordingEngine> recorder_;
  std::unique_ptr<Program> program_;
  std::string target_ = "main";
};

// Writes each field of a part's state description as a key and its value.
void writeFields(JsonWriter& j, const tk::StateFields& fields) {
  for (const tk::StateField& field : fields) {
    j.key(std::string(field.name));
    // The lambda is compiled for each type the field's variant can hold. The two vector types
    // become arrays; the rest go to value(), so a new type in the variant needs an overload there
    // or a branch here.
    std::visit(
        [&j](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::vector<std::string>>) {
            j.strings(v);
          } else if constexpr (std::is_same_v<V, std::vector<int>>) {
            j.beginArray();
            for (int x : v) j.value(x);
            j.endArray();
          } else {
            j.value(v);
          }
        },
        field.get());
  }
}

std::string Runner::state() {
  const TForm1& f = *program_->form1;
  JsonWriter j;
  j.beginObject();
  // A long or a size_t matches no value() overload exactly, and the call would be ambiguous; the
  // cast here and those on the sizes below settle it.
  j.key("time").value(static_cast<long long>(backend_.nowMs()));
  j.key("terminated").value(app_.terminated());
  j.key("title").value(backend_.title());
  // The player's, the browser's and the form's fields land side by side in the outer object, so
  // their names must not clash with each other or with the keys written here.
  writeFields(j, f.player.StateFields());
  const audio::Handle current = f.player.CurrentHandle();
  // Asks the engine directly and not the recorder, so that taking the state leaves no entry in the
  // log. Handle 0 is not asked about, and only 1, playing, counts: a paused channel gives false.
  j.key("CurrentHandleActive").value(current != 0 && engine_->BASS_ChannelIsActive(current) == 1);
  writeFields(j, f.browser.StateFields());
  writeFields(j, f.StateFields());
  j.key("sprites").beginObject();
  writeFields(j, f.scenes.StateFields());
  for (const tk::Image* sprite : {f.i_ani, f.light, f.winani, f.winani2})
    j.key(std::string(sprite->name()) + "Shown").value(sprite->hasPicture());
  j.endObject();
  j.key("starfield").beginObject();
  writeFields(j, f.starfield.StateFields());
  j.endObject();
  // Without a Spectrum the key is left out altogether, so a reader of the state must not count on
  // it.
  if (f.Spectrum) {
    j.key("SpectrumBars").beginArray();
    for (int i = 0; i < TSpectrum::kBars; ++i) j.value(f.Spectrum->Bars[i]);
    j.endArray();
  }
  j.key("currentsong").value(f.currentsong->caption());
  j.key("files").beginObject();
  j.key("items").strings(f.files->items());
  j.key("itemIndex").value(f.files->itemIndex());
  j.key("topIndex").value(f.files->topIndex());
  j.endObject();
  j.key("timers").beginObject();
  for (const auto& t : f.timers) j.key(t->name()).value(t->enabled());
  j.endObject();
  j.key("highlights").beginArray();
  for (const tk::Image* twin : {f.btnprevh, f.btnplayh, f.btnpauseh, f.btnstoph, f.btnnexth})
    if (twin->visible()) j.value(twin->name());
  j.endArray();
  j.key("windows").beginObject();
  for (tk::Form* form : app_.forms()) {
    // Where this is null, minimized is false and left, top and cursor are 0, while the size still
    // comes from the form.
    const auto* w = backend_.window(form->windowId());
    j.key(form->name()).beginObject();
    j.key("visible").value(form->visible());
    j.key("minimized").value(w && w->minimized);
    j.key("left").value(w ? w->bounds.left : 0);
    j.key("top").value(w ? w->bounds.top : 0);
    j.key("width").value(form->width());
    j.key("height").value(form->height());
    j.key("shapeRects").value(static_cast<int>(form->shape().size()));
    j.key("cursor").value(w ? w->cursor : 0);
    j.endObject();
  }
  j.endObject();
  j.key("focusedWindow").value(backend_.focused());
  j.key("cursorSlots").beginArray();
  for (const auto& [slot, hot] : backend_.cursorSlots()) j.value(slot);
  j.endArray();
  j.key("SkinRegionRects").value(static_cast<int>(f.SkinRegion.size()));
  j.key("SkinRegionSubtractions").value(f.SkinRegionSubtractions);
  // Not cleared here, unlike the engine log, so each state repeats the messages the application
  // still holds.
  j.key("messages").beginArray();
  for (const auto& m : app_.messagesShown()) {
    j.beginObject();
    j.key("caption").value(m.caption);
    j.key("text").value(m.text);
    j.endObject();
  }
  j.endArray();
  j.key("errorBoxOpen").value(app_.errorBoxOpen());
  // Frames an animated picture has shown so far in each box that can hold one.
  j.key("animationFrames").beginObject();
  j.key("imgbox").value(f.imgbox->animationFrame());
  j.key("Form3.Image1").value(program_->form3->Image1->animationFrame());
  j.key("Form4.Image1").value(program_->form4->Image1->animationFrame());
  j.endObject();
  j.key("engineCalls").beginArray();
  for (const EngineCall& c : recorder_->log) {
    j.beginObject();
    j.key("op").value(c.op);
    j.key("role").value(c.role);
    if (c.op == "BASS_MusicLoad" || c.op == "BASS_StreamCreateFile") {
      j.key("flags").value(c.flags);
      j.key("path").value(c.path);
      j.key("ok").value(c.result != 0);
    }
    if (c.op == "BASS_ChannelPlay") j.key("restart").value(c.restart);
    if (c.op == "BASS_ChannelSetAttributes") j.key("volume").value(c.volume);
    j.endObject();
  }
  j.endArray();
  // Each state reports only the engine calls since the one before: two state commands in a row
  // give an empty engineCalls the second time.
  recorder_->log.clear();
  j.endObject();
  return j.text();
}

}  // namespace
}  // namespace artpack

int main(int argc, char** argv) {
  artpack::Options options;
  if (!artpack::parseOptions(argc, argv, options)) {
    artpack::usage();
    return 2;
  }
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  const std::string startDir = ec ? std::string(".") : cwd.string();
  // Like the screenshot paths, a relative program folder is taken from where the runner was
  // started, not from --workdir.
  if (!options.programFolder.empty() && options.programFolder[0] != '/')
    options.programFolder = startDir + "/" + options.programFolder;
  if (!options.workDir.empty()) {
    std::filesystem::current_path(options.workDir, ec);
    if (ec) {
      std::fprintf(stderr, "runner: --workdir: %s\n", ec.message().c_str());
      return 2;
    }
  }
  auto runner = std::make_unique<artpack::Runner>(options, startDir);
  std::string line;
  // Stops at the end of input, at quit or when the program has ended itself, and returns 0 in all
  // three cases; a command that fails does not change the exit code.
  while (std::getline(std::cin, line))
    if (!runner->command(line)) break;
  std::cout << std::flush;
  return 0;
}
