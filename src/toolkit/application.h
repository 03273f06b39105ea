#pragma once
// The application object: the forms, the timers, the event loop, the standard error box, the
// program-wide cursor table and random generator. All time comes from the backend's clock.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/random.h"

namespace tk {

class Form;
class Timer;
class ErrorDialog;

// One error box that was shown: its caption and its text.
struct MessageRecord {
  std::string caption;
  std::string text;
};

class Application {
 public:
  explicit Application(Backend& backend);
  ~Application();

  Backend& backend() { return backend_; }
  int64_t now() { return backend_.nowMs(); }
  Random& random() { return random_; }
  // Seeds the random generator from the clock.
  void randomize() { random_.seed(backend_.clockSeed()); }

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  void setIcon(const Bitmap& icon) { backend_.setIcon(icon); }

  // The first form created is the main form: closing it ends the program.
  Form* mainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
  const std::vector<Form*>& forms() const { return forms_; }
  // Whether a visible full-screen form lies in front of `f`, hiding it from the user.
  bool coveredByFullScreen(const Form* f) const;
  void minimize();
  void terminate() { terminated_ = true; }
  bool terminated() const { return terminated_; }

  // The display that holds the main form (its centre), where full-screen forms open; the
  // primary display until the main form has been shown.
  Rect mainDisplay();

  // Registers a cursor image under a slot of the program-wide cursor table.
  void defineCursor(int slot, const Bitmap& image, Point hotSpot);

  // Called with the device's id when a sound device went away (the audio output looks at its
  // device at once and opens another if it was ours).
  std::function<void(uint32_t)> onAudioDeviceRemoved;

  // Outside sources served by the loop on this thread (the desktop's bus): `onReady` runs,
  // guarded as a handler, whenever `fd` can be read, or written while `writable` is set. It
  // must take what is there (a source left readable would be served on every pass). Watching
  // a watched fd again replaces its handler and flag.
  void watch(int fd, bool writable, std::function<void()> onReady);
  // Changes only whether the loop also wakes when `fd` can be written.
  void setWritable(int fd, bool writable);
  void unwatch(int fd);

  // The event loop: shows the main form, then runs until terminate().
  void run();

  // --- one pass of the loop, also driven step by step by tests and the scripted runner ---
  // Delivers one event to its form; an error escaping a handler goes to the error box.
  void dispatch(const Event& e);
  // Runs the handlers of the timers due now (or nearly: see timerSlack), in order of due time.
  void fireDueTimers();
  // The earliest time a timer is due (INT64_MAX when none runs).
  int64_t nextTimerDue() const;
  // How early timer `t` may fire along with others (see fireDueTimers).
  int64_t timerSlack(const Timer& t) const;
  // Composes and shows what changed in every form, then runs the work put off until after a
  // repaint (and shows what that changed).
  void updateForms();
  // Puts slow work off until the windows have been repainted: a window that was just closed
  // disappears at once, and the work runs before the next event is handled.
  void afterRepaint(std::function<void()> work) { afterRepaint_.push_back(std::move(work)); }

  // Runs `f`; an error it raises is shown in the error box and goes no further.
  template <class F>
  void guarded(F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      showError(e.what());
    } catch (...) {
      showError("Unknown error");
    }
  }

  // The standard error box: the message (with a full stop added when its last character
  // sorts after the full stop), the title as caption, an error icon and one OK button.
  // It is modal for input; timers go on behind it.
  void showError(const std::string& message);
  static std::string errorText(const std::string& message);
  const std::vector<MessageRecord>& messagesShown() const { return messages_; }
  bool errorBoxOpen() const;
  void dismissErrorBox();
  // The error box's window while it is open, else 0.
  WindowId errorBoxWindow() const;

  // --- bookkeeping for Form and Timer ---
  void addForm(Form* f);
  void removeForm(Form* f);
  void formShown(Form* f);
  void formHidden(Form* f);
  void addTimer(Timer* t);
  void removeTimer(Timer* t);

 private:
  Form* formOf(WindowId id) const;
  void showNextError();

  Backend& backend_;
  Random random_;
  std::string title_;
  std::vector<Form*> forms_;
  std::vector<Form*> shownOrder_;  // visible forms, the front-most last
  std::vector<Timer*> timers_;
  std::vector<Timer*> dueScratch_;  // fireDueTimers' list, its memory kept between passes
  bool terminated_ = false;
  std::vector<MessageRecord> messages_;
  std::deque<std::string> pendingErrors_;
  std::string shownError_;
  std::unique_ptr<ErrorDialog> errorDialog_;
  std::vector<std::function<void()>> afterRepaint_;
  struct Watched {
    Backend::Watch watch;
    std::function<void()> onReady;
  };
  std::vector<Watched> watched_;
  void giveWatches();
};

}  // namespace tk
