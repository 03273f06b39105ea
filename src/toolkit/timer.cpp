#include "toolkit/timer.h"

#include <algorithm>

#include "toolkit/application.h"

namespace tk {

Timer::Timer(Application& app, std::string name, int intervalMs, bool enabled)
    : app_(app), name_(std::move(name)), interval_(std::max(1, intervalMs)) {
  app_.addTimer(this);
  setEnabled(enabled);
}

Timer::~Timer() { app_.removeTimer(this); }

void Timer::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) nextDue_ = app_.now() + interval_;
}

void Timer::setInterval(int ms) {
  interval_ = std::max(1, ms);
  if (enabled_) nextDue_ = app_.now() + interval_;
}

bool Timer::fireIfDue(int64_t now) {
  if (!enabled_ || nextDue_ > now) return false;
  // The next tick keeps the phase; ticks that a stall made us miss are skipped.
  nextDue_ += interval_;
  if (nextDue_ <= now) nextDue_ += ((now - nextDue_) / interval_ + 1) * interval_;
  if (onTimer) onTimer();
  return true;
}

}  // namespace tk
