#pragma once
// The main window's timers in the order they are made, which is the order in which timers
// due at the same moment run: interval, whether they run from creation, and the handler.
#include <string_view>

#include "main/form1.h"
#include "main/timer_id.h"

namespace artpack {

struct TimerRow {
  TimerId id;
  std::string_view name;
  int interval;  // ms
  bool enabled;
  void (TForm1::*onTimer)();
};

inline constexpr TimerRow kMainTimers[] = {
    {TimerId::Timer1, "Timer1", 200, false, &TForm1::Timer1Timer},
    {TimerId::Timer2, "Timer2", 10, false, &TForm1::Timer2Timer},
    {TimerId::Timer3, "Timer3", 10, false, &TForm1::Timer3Timer},
    {TimerId::Timer4, "Timer4", 100, false, &TForm1::Timer4Timer},
    {TimerId::Timer5, "Timer5", 1000, true, &TForm1::Timer5Timer},
    {TimerId::Timer6, "Timer6", 100, true, &TForm1::Timer6Timer},
    {TimerId::Timer7, "Timer7", 100, false, &TForm1::Timer7Timer},
    {TimerId::Timer8, "Timer8", 1000, true, &TForm1::Timer8Timer},
    {TimerId::Timer9, "Timer9", 100, false, &TForm1::Timer9Timer},
    {TimerId::Timer10, "Timer10", 1000, true, &TForm1::Timer10Timer},
};

// Row n - 1 holds Timer n, so that TForm1::Timer(id) finds it and the order stays 1..10.
constexpr bool TimersInOrder() {
  int n = 0;
  for (const TimerRow& t : kMainTimers)
    if (static_cast<int>(t.id) != ++n) return false;
  return n == kTimerCount;
}
static_assert(TimersInOrder(), "kMainTimers lists Timer1..Timer10 once each, in order");

}  // namespace artpack
