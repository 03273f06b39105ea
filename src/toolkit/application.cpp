#include "toolkit/application.h"

#include <algorithm>
#include <climits>

#include "toolkit/error_dialog.h"
#include "toolkit/form.h"
#include "toolkit/text_renderer.h"
#include "toolkit/timer.h"

namespace tk {

Application::Application(Backend& backend) : backend_(backend) {
  TextRenderer::instance().use(backend.glyphs());
}

Application::~Application() = default;

void Application::setTitle(std::string title) {
  title_ = std::move(title);
  backend_.setTitle(title_);
}

void Application::minimize() {
  if (Form* main = mainForm()) {
    backend_.minimize(main->windowId());
    main->markMinimized(true);
  }
}

Rect Application::mainDisplay() {
  const Form* main = mainForm();
  if (!main || !main->shownOnce()) return backend_.displayBounds();
  const Point at = main->position();
  return backend_.displayBoundsAt({at.x + main->width() / 2, at.y + main->height() / 2});
}

void Application::defineCursor(int slot, const Bitmap& image, Point hotSpot) {
  backend_.defineCursor(slot, image, hotSpot);
}

void Application::addForm(Form* f) { forms_.push_back(f); }

void Application::removeForm(Form* f) {
  std::erase(forms_, f);
  std::erase(shownOrder_, f);
}

void Application::formShown(Form* f) {
  std::erase(shownOrder_, f);
  shownOrder_.push_back(f);
}

void Application::formHidden(Form* f) {
  // With no window manager nobody takes the focus when a window goes away: give it to the
  // window that was in front of the others before (a viewer, when the error box closes).
  std::erase(shownOrder_, f);
  for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it)
    if ((*it)->visible()) {
      backend_.focus((*it)->windowId());
      return;
    }
}

void Application::addTimer(Timer* t) { timers_.push_back(t); }

void Application::removeTimer(Timer* t) { std::erase(timers_, t); }

Form* Application::formOf(WindowId id) const {
  for (Form* f : forms_)
    if (f->windowId() == id) return f;
  return nullptr;
}

void Application::dispatch(const Event& e) {
  if (e.type == Event::Type::Quit) {
    terminate();
    return;
  }
  if (e.type == Event::Type::AudioDeviceRemoved) {
    if (onAudioDeviceRemoved) guarded([&] { onAudioDeviceRemoved(e.device); });
    return;
  }
  if (e.type == Event::Type::Ready) {
    for (const Watched& w : watched_)
      if (w.watch.fd == e.fd) {
        // A copy: the handler may unwatch its own descriptor.
        const std::function<void()> onReady = w.onReady;
        guarded(onReady);
        break;
      }
    return;
  }
  // Work put off until after a repaint is done before anything that could depend on it.
  if (!afterRepaint_.empty()) updateForms();
  Form* form = formOf(e.window);
  if (!form) return;
  if (e.type == Event::Type::Close && form == mainForm() && !errorBoxOpen()) {
    terminate();  // as closing the main form does
    return;
  }
  if (e.type == Event::Type::Close && errorBoxOpen() && form == errorDialog_.get()) {
    dismissErrorBox();  // as its OK button does
    return;
  }
  const bool input = e.type != Event::Type::Expose;
  // A key typed while a window was closing may still be addressed to it by the window system:
  // it belongs to the window in front now.
  const bool key = e.type == Event::Type::KeyDown || e.type == Event::Type::KeyChar;
  if (key && !form->visible() && !shownOrder_.empty()) form = shownOrder_.back();
  if (e.type == Event::Type::Expose) form->markMinimized(false);
  // While the error box is open it alone takes input. A press or key meant for another
  // window brings the box back to the front: a window manager may have raised that window
  // over it, and the program would seem to hang.
  if (input && errorBoxOpen() && form != errorDialog_.get()) {
    if (e.type == Event::Type::MouseDown || e.type == Event::Type::KeyDown)
      backend_.focus(errorDialog_->windowId());
    return;
  }
  guarded([&] { form->handleEvent(e); });
}

int64_t Application::nextTimerDue() const {
  int64_t due = INT64_MAX;
  for (const Timer* t : timers_)
    if (t->enabled()) due = std::min(due, t->nextDue());
  return due;
}

int64_t Application::timerSlack(const Timer& t) const {
  // A tenth of the interval, at most 10 ms: a 100 ms ticker rides along with a 10 ms
  // animation instead of waking the program ten more times a second; nobody sees a tick
  // that comes a few milliseconds early, and the ticks keep their phase.
  return backend_.timerSlackAllowed() ? std::min(t.interval() / 10, 10) : 0;
}

void Application::fireDueTimers() {
  const int64_t now = backend_.nowMs();
  // Due timers in order of due time, then of creation; a handler may switch others off.
  std::vector<Timer*> due = std::move(dueScratch_);
  due.clear();
  for (Timer* t : timers_)
    if (t->enabled() && t->nextDue() <= now + timerSlack(*t)) due.push_back(t);
  // A handful at most: an insertion sort keeps the creation order of equal times and, unlike
  // std::stable_sort, asks for no buffer on every pass.
  for (size_t i = 1; i < due.size(); ++i)
    for (size_t j = i; j > 0 && due[j]->nextDue() < due[j - 1]->nextDue(); --j)
      std::swap(due[j], due[j - 1]);
  for (Timer* t : due) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    guarded([&] { t->fireIfDue(now + timerSlack(*t)); });
  }
  dueScratch_ = std::move(due);
}

bool Application::coveredByFullScreen(const Form* f) const {
  const auto at = std::find(shownOrder_.begin(), shownOrder_.end(), f);
  if (at == shownOrder_.end()) return false;
  return std::any_of(at + 1, shownOrder_.end(), [](const Form* g) { return g->fullScreen; });
}

void Application::updateForms() {
  for (Form* f : forms_) f->update();
  if (afterRepaint_.empty()) return;
  std::vector<std::function<void()>> work;
  work.swap(afterRepaint_);
  for (auto& w : work) guarded(w);
  for (Form* f : forms_) f->update();
}

void Application::watch(int fd, bool writable, std::function<void()> onReady) {
  unwatch(fd);
  watched_.push_back({{fd, writable}, std::move(onReady)});
  giveWatches();
}

void Application::setWritable(int fd, bool writable) {
  for (Watched& w : watched_)
    if (w.watch.fd == fd && w.watch.writable != writable) {
      w.watch.writable = writable;
      giveWatches();
    }
}

void Application::unwatch(int fd) {
  const auto gone = std::remove_if(watched_.begin(), watched_.end(),
                                   [fd](const Watched& w) { return w.watch.fd == fd; });
  if (gone == watched_.end()) return;
  watched_.erase(gone, watched_.end());
  giveWatches();
}

void Application::giveWatches() {
  std::vector<Backend::Watch> watches;
  watches.reserve(watched_.size());
  for (const Watched& w : watched_) watches.push_back(w.watch);
  backend_.setWatches(watches);
}

void Application::run() {
  if (Form* main = mainForm()) guarded([&] { main->show(); });
  Event e;
  while (!terminated_) {
    guarded([&] { updateForms(); });
    const int64_t due = nextTimerDue();
    const int64_t deadline = std::min(due, backend_.nowMs() + 1000);
    // Take what is queued, but never so much that the timers starve.
    for (int n = 0; n < 64 && !terminated_; ++n) {
      if (!backend_.waitEvent(e, n == 0 ? deadline : 0)) break;
      dispatch(e);
    }
    if (!terminated_) fireDueTimers();
  }
}

std::string Application::errorText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void Application::showError(const std::string& message) {
  // The box takes the input now: a button held in any window is released into the box, so
  // no control may keep the mouse.
  for (Form* f : forms_) f->cancelMouse();
  const std::string text = errorText(message);
  // An error that repeats while its box is still up (a timer raising every tick) is shown once.
  if (errorBoxOpen() &&
      (text == shownError_ ||
       std::find(pendingErrors_.begin(), pendingErrors_.end(), text) != pendingErrors_.end()))
    return;
  messages_.push_back({title_, text});
  pendingErrors_.push_back(text);
  if (!errorBoxOpen()) showNextError();
}

bool Application::errorBoxOpen() const { return errorDialog_ && errorDialog_->visible(); }

WindowId Application::errorBoxWindow() const {
  return errorBoxOpen() ? errorDialog_->windowId() : 0;
}

void Application::showNextError() {
  if (pendingErrors_.empty()) return;
  if (!errorDialog_) {
    errorDialog_ = std::make_unique<ErrorDialog>(*this);
    errorDialog_->onDismiss = [this] { showNextError(); };
  }
  shownError_ = pendingErrors_.front();
  errorDialog_->present(title_, shownError_);
  pendingErrors_.pop_front();
}

void Application::dismissErrorBox() {
  if (errorBoxOpen()) errorDialog_->dismiss();
}

}  // namespace tk
