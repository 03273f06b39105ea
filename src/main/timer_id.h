#pragma once
// The main window's timers by name: TForm1::Timer(TimerId::Timer3) is the credits screen's.
// What each one runs and how often is in timer_table.h.

namespace artpack {

enum class TimerId {
  Timer1 = 1,  // the now-playing ticker
  Timer2,      // the analyser
  Timer3,      // the credits screen
  Timer4,      // i_ani's frames
  Timer5,      // i_ani's pause
  Timer6,      // the lamp
  Timer7,      // winani's frames
  Timer8,      // winani's pause
  Timer9,      // winani2's frames
  Timer10,     // winani2's pause
};

inline constexpr int kTimerCount = static_cast<int>(TimerId::Timer10);

}  // namespace artpack
