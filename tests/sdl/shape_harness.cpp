// A test window driven through the Backend interface alone, for the X11 tests of the SDL
// backend (window_tests.py). It logs the events it gets on stdout and obeys commands read from
// stdin, one per line, answering "ok <command>" once a command is done.
//
//   shape_harness --title T --color RRGGBB --rect X,Y,W,H [--notched] [--log-moves] [--lent]
//
// With --lent the frame is presented from the window's own pixels where the backend lends
// them (on X: memory shared with the server), the way the program composes.
//
// Commands: pos | display | show | hide | focus | reshape | movemode on|off | bounds X Y W H |
//   paint L T R B RRGGBB | present L T R B [L T R B ...] | cursor alpha|opaque | full show|hide |
//   layer X Y W H L T R B [L T R B ...] | quit
// `layer` makes a layer of W x H, each pixel (x, y) of it rgb(x & 255, y & 255, 0x80), and
// presents the rectangles (window coordinates) from it with its top-left corner at (X, Y).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "toolkit/sdl/sdl_backend.h"

namespace {

std::mutex outMutex;
void say(const std::string& line) {
  std::lock_guard<std::mutex> lock(outMutex);
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// Commands arrive on a thread of their own: the main loop blocks in the backend.
class CommandReader {
 public:
  CommandReader() {
    std::thread([this] {
      std::string line;
      while (std::getline(std::cin, line)) push(line);
      push("quit");
    }).detach();
  }
  bool pop(std::string& out) {
    std::lock_guard<std::mutex> lock(m_);
    if (q_.empty()) return false;
    out = q_.front();
    q_.pop_front();
    return true;
  }

 private:
  void push(const std::string& s) {
    std::lock_guard<std::mutex> lock(m_);
    q_.push_back(s);
  }
  std::mutex m_;
  std::deque<std::string> q_;
};

// Rows of an 800 x 599-style outline: rounded corners of radius 24 and a notch cut into the
// top edge from x 300 to 500, 60 rows deep.
std::vector<tk::Rect> notchedShape(int w, int h) {
  constexpr int radius = 24;
  std::vector<tk::Rect> rows;
  for (int y = 0; y < h; ++y) {
    int fromEdge = std::min(y, h - 1 - y);
    int inset = 0;
    if (fromEdge < radius) {
      double dy = radius - fromEdge - 0.5;
      inset = radius - int(std::floor(std::sqrt(radius * radius - dy * dy)));
    }
    if (y < 60 && w > 500) {
      rows.push_back({inset, y, 300, y + 1});
      rows.push_back({500, y, w - inset, y + 1});
    } else {
      rows.push_back({inset, y, w - inset, y + 1});
    }
  }
  return rows;
}

// The test cursor: a colour ramp; with an alpha plane, only the triangle above the diagonal
// x + y < 32 is opaque.
tk::Bitmap testCursor(bool withAlpha) {
  tk::Bitmap b(32, 32);
  if (withAlpha) b.alpha().assign(32 * 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      b.setPixel(x, y, tk::rgb(x * 8, y * 8, 0x40));
      if (withAlpha) b.alpha()[y * 32 + x] = x + y < 32 ? 255 : 0;
    }
  return b;
}

const char* buttonName(tk::MouseButton b) {
  return b == tk::MouseButton::Left ? "left" : b == tk::MouseButton::Right ? "right" : "middle";
}

const char* keyName(tk::Key k) {
  static const char* names[] = {"None", "Escape", "Left", "Right", "Up", "Down", "Home",
                                "End", "PageUp", "PageDown", "Return", "Other"};
  return names[int(k)];
}

struct Options {
  std::string title = "harness";
  tk::Color color = 0x808080;
  tk::Rect rect = tk::Rect::fromSize(0, 0, 800, 599);
  bool notched = false;
  bool logMoves = false;
  bool lent = false;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--title") o.title = next();
    else if (a == "--color") o.color = tk::Color(std::stoul(next(), nullptr, 16));
    else if (a == "--notched") o.notched = true;
    else if (a == "--log-moves") o.logMoves = true;
    else if (a == "--lent") o.lent = true;
    else if (a == "--rect") {
      int x, y, w, h;
      if (std::sscanf(next().c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) == 4)
        o.rect = tk::Rect::fromSize(x, y, w, h);
    }
  }
  return o;
}

class Harness {
 public:
  explicit Harness(const Options& o) : o_(o), be_(tk::makeSdlBackend()) {
    be_->setTitle(o.title);
    win_ = be_->createWindow({o.rect.width(), o.rect.height()});
    be_->setBounds(win_, o.rect);
    frame_ = tk::Bitmap(o.rect.width(), o.rect.height(), o.color);
    if (o.notched) {
      be_->setShape(win_, notchedShape(o.rect.width(), o.rect.height()));
      std::ostringstream line;
      line << "shape";
      for (const tk::Rect& r : notchedShape(o.rect.width(), o.rect.height()))
        line << ' ' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
      say(line.str());
    }
    be_->present(win_, shown(), frame_.bounds());
    be_->setVisible(win_, true);
    say("ready");
  }

  int run() {
    for (;;) {
      tk::Event ev;
      while (be_->waitEvent(ev, be_->nowMs() + 10))
        if (!onEvent(ev)) return 0;
      std::string cmd;
      while (reader_.pop(cmd))
        if (!onCommand(cmd)) return 0;
    }
  }

 private:
  bool onEvent(const tk::Event& ev) {
    using T = tk::Event::Type;
    std::ostringstream l;
    l << "event ";
    auto at = [&] { l << ev.window << ' ' << ev.pos.x << ' ' << ev.pos.y; };
    switch (ev.type) {
      case T::MouseMove:
        if (!o_.logMoves) return true;
        l << "move ";
        at();
        break;
      case T::MouseDown:
      case T::MouseUp:
        l << (ev.type == T::MouseDown ? "down " : "up ");
        at();
        l << ' ' << buttonName(ev.button);
        break;
      case T::Wheel: l << "wheel "; at(); l << ' ' << ev.wheel; break;
      case T::KeyDown: l << "key " << ev.window << ' ' << keyName(ev.key); break;
      case T::KeyChar: l << "char " << ev.window << ' ' << uint32_t(ev.ch); break;
      case T::Expose: l << "expose " << ev.window; break;
      case T::Quit: l << "quit " << ev.window; break;
      case T::Close: l << "close " << ev.window; break;
      case T::AudioDeviceRemoved: l << "audio-removed"; break;
      case T::Ready: l << "ready " << ev.fd; break;
    }
    say(l.str());
    if (ev.type == T::Expose) {
      if (ev.window == win_) be_->present(win_, shown(), frame_.bounds());
      if (ev.window == full_) be_->present(full_, fullFrame_, fullFrame_.bounds());
    }
    if (ev.type == T::MouseDown && ev.window == win_ && moveMode_ &&
        ev.button == tk::MouseButton::Left)
      be_->beginSystemMove(win_);
    // Its only window closed: the harness ends, as a one-window program does.
    return ev.type != T::Quit && !(ev.type == T::Close && ev.window == win_);
  }

  bool onCommand(const std::string& cmd) {
    std::istringstream in(cmd);
    std::string verb, arg;
    in >> verb;
    if (verb == "quit") return false;
    if (verb == "pos") {
      tk::Point p = be_->windowPosition(win_);
      say("pos " + std::to_string(p.x) + " " + std::to_string(p.y));
    } else if (verb == "display") {
      tk::Rect r = be_->displayBounds();
      say("display " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
          std::to_string(r.right) + " " + std::to_string(r.bottom));
    } else if (verb == "show" || verb == "hide") {
      be_->setVisible(win_, verb == "show");
    } else if (verb == "reshape") {
      be_->setShape(win_, notchedShape(frame_.width(), frame_.height()));
    } else if (verb == "focus") {
      be_->focus(win_);
    } else if (verb == "movemode") {
      in >> arg;
      moveMode_ = arg == "on";
    } else if (verb == "bounds") {
      int x, y, w, h;
      in >> x >> y >> w >> h;
      be_->setBounds(win_, tk::Rect::fromSize(x, y, w, h));
      frame_.resize(w, h, o_.color);
    } else if (verb == "paint") {
      tk::Rect r;
      std::string hex;
      in >> r.left >> r.top >> r.right >> r.bottom >> hex;
      tk::Color c = tk::Color(std::stoul(hex, nullptr, 16));
      r = r.intersect(frame_.bounds());
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) frame_.setPixel(x, y, c);
    } else if (verb == "present") {
      std::vector<tk::Rect> rects;
      for (tk::Rect r; in >> r.left >> r.top >> r.right >> r.bottom;) rects.push_back(r);
      be_->present(win_, shown(), rects);
    } else if (verb == "layer") {
      tk::Point at;
      tk::Size size;
      in >> at.x >> at.y >> size.w >> size.h;
      layer_ = be_->createLayer(win_, size);
      tk::Bitmap& px = layer_->pixels();
      for (int y = 0; y < size.h; ++y)
        for (int x = 0; x < size.w; ++x) px.setPixel(x, y, tk::rgb(x & 255, y & 255, 0x80));
      tk::LayerPart part{layer_.get(), at, {}};
      for (tk::Rect r; in >> r.left >> r.top >> r.right >> r.bottom;) part.rects.push_back(r);
      be_->present(win_, shown(), {}, {part});
    } else if (verb == "cursor") {
      in >> arg;
      int slot = arg == "alpha" ? 1 : 2;
      be_->defineCursor(slot, testCursor(arg == "alpha"), {3, 5});
      be_->setCursor(win_, slot);
    } else if (verb == "full") {
      in >> arg;
      fullScreen(arg == "show");
    } else {
      say("unknown " + cmd);
      return true;
    }
    say("ok " + cmd);
    return true;
  }

  // A second, display-sized window of its own colour, as the full-screen viewers use.
  void fullScreen(bool show) {
    if (!full_) {
      tk::Rect d = be_->displayBounds();
      full_ = be_->createWindow({d.width(), d.height()});
      be_->setBounds(full_, d);
      be_->setFullScreen(full_, true);
      fullFrame_ = tk::Bitmap(d.width(), d.height(), 0x2040C0);
    }
    if (show) {
      be_->present(full_, fullFrame_, fullFrame_.bounds());
      be_->setVisible(full_, true);
      be_->focus(full_);
    } else {
      be_->setVisible(full_, false);
      be_->focus(win_);
    }
  }

  Options o_;
  std::unique_ptr<tk::Backend> be_;
  tk::WindowId win_ = 0, full_ = 0;
  // What is presented: frame_, or with --lent the window's own pixels holding a copy of it.
  const tk::Bitmap& shown() {
    bool fresh = false;
    tk::Bitmap* lent = o_.lent ? be_->windowPixels(win_, frame_.size(), fresh) : nullptr;
    if (!lent || lent->size() != frame_.size()) return frame_;
    for (int y = 0; y < frame_.height(); ++y)
      std::copy(frame_.row(y), frame_.row(y) + frame_.width(), lent->row(y));
    return *lent;
  }

  tk::Bitmap frame_, fullFrame_;
  std::shared_ptr<tk::Layer> layer_;  // the last one presented: the server may read it later
  bool moveMode_ = false;
  CommandReader reader_;
};

}  // namespace

int main(int argc, char** argv) {
  try {
    Harness h(parse(argc, argv));
    return h.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shape_harness: %s\n", e.what());
    return 1;
  }
}
