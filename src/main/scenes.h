#pragma once
// The window scenes' counters: for each animated window of the scenery, the frame it shows,
// the ticks of its pause so far and the length of that pause.
#include "toolkit/state_fields.h"

namespace artpack {

struct Scenes {
  int IAniFrame = 0, IAniPauseCount = 0, IAniPauseTarget = 0;
  int WinAniFrame = 0, WinAniPauseCount = 0, WinAniPauseTarget = 0;
  int WinAni2Frame = 0, WinAni2PauseCount = 0, WinAni2PauseTarget = 0;

  tk::StateFields StateFields() const {
    return {tk::field("IAniFrame", IAniFrame),
            tk::field("IAniPauseCount", IAniPauseCount),
            tk::field("IAniPauseTarget", IAniPauseTarget),
            tk::field("WinAniFrame", WinAniFrame),
            tk::field("WinAniPauseCount", WinAniPauseCount),
            tk::field("WinAniPauseTarget", WinAniPauseTarget),
            tk::field("WinAni2Frame", WinAni2Frame),
            tk::field("WinAni2PauseCount", WinAni2PauseCount),
            tk::field("WinAni2PauseTarget", WinAni2PauseTarget)};
  }
};

}  // namespace artpack
