#pragma once
// The whole program on the headless backend with the demo artpack, the real audio engine and
// a virtual clock: every run draws the same frames.
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "audio/audio_output_headless.h"
#include "app/program.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"

namespace artpack::testing_support {

class ProgramSession {
 public:
  ProgramSession() {
    if (::chdir(ARTPACK_CONTENT_ROOT) != 0) return;
    auto out = std::make_unique<audio::HeadlessAudioOutput>();
    output_ = out.get();
    engine_ = audio::makeEngine(std::move(out));
    backend.clockListeners.push_back([this](int64_t ms) { output_->advanceTo(ms); });
    program = std::make_unique<Program>(app, ProgramSetup{ARTPACK_CONTENT_ROOT, engine_.get()});
    app.guarded([this] { program->form1->show(); });
    app.updateForms();
  }
  ~ProgramSession() { program.reset(); }

  bool started() const { return program && program->form1->player.AudioReady; }
  TForm1& form1() { return *program->form1; }
  // One tick of the 10 ms timers, composed and presented as the event loop does.
  void step(int64_t ms = 10) { tk::advanceClock(app, backend, ms); }
  // What the window shows now (the presented frame, not the form's own buffer).
  const tk::Bitmap& shown(const tk::Form& form) const { return backend.window(form.windowId())->frame; }
  void click(const tk::Form& form, tk::Point p) {
    const tk::Point at = form.position();
    backend.postMouse(tk::Event::Type::MouseMove, {at.x + p.x, at.y + p.y});
    backend.postMouse(tk::Event::Type::MouseDown, {at.x + p.x, at.y + p.y});
    backend.postMouse(tk::Event::Type::MouseUp, {at.x + p.x, at.y + p.y});
    tk::Event e;
    while (backend.waitEvent(e, 0)) app.dispatch(e);
    app.updateForms();
  }

  tk::HeadlessBackend backend;
  tk::Application app{backend};
  std::unique_ptr<Program> program;

 private:
  audio::HeadlessAudioOutput* output_ = nullptr;
  std::unique_ptr<audio::AudioEngine> engine_;
};

// FNV-1a over the pixels, a word at a time.
inline uint64_t FrameHash(const tk::Bitmap& b) {
  uint64_t h = 1469598103934665603ull;
  h = (h ^ uint64_t(b.width())) * 1099511628211ull;
  h = (h ^ uint64_t(b.height())) * 1099511628211ull;
  const tk::Color* p = b.data();
  for (size_t i = 0, n = size_t(b.width()) * b.height(); i < n; ++i)
    h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace artpack::testing_support
