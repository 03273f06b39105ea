#pragma once
// A timer of the Application's clock. Switching a stopped timer on starts its interval at that
// moment; setting the state it already has changes nothing. Missed ticks are dropped, never
// delivered in a burst after a stall.
#include <cstdint>
#include <functional>
#include <string>

namespace tk {

class Application;

class Timer {
 public:
  Timer(Application& app, std::string name, int intervalMs, bool enabled);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& name() const { return name_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  int interval() const { return interval_; }
  void setInterval(int ms);

  std::function<void()> onTimer;

  // --- used by Application ---
  int64_t nextDue() const { return nextDue_; }
  // Runs the handler when due at `now`; returns whether it ran.
  bool fireIfDue(int64_t now);

 private:
  Application& app_;
  std::string name_;
  int interval_;
  bool enabled_ = false;
  int64_t nextDue_ = 0;
};

}  // namespace tk
