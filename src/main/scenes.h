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
    return {{"IAniFrame", [this] { return IAniFrame; }},
            {"IAniPauseCount", [this] { return IAniPauseCount; }},
            {"IAniPauseTarget", [this] { return IAniPauseTarget; }},
            {"WinAniFrame", [this] { return WinAniFrame; }},
            {"WinAniPauseCount", [this] { return WinAniPauseCount; }},
            {"WinAniPauseTarget", [this] { return WinAniPauseTarget; }},
            {"WinAni2Frame", [this] { return WinAni2Frame; }},
            {"WinAni2PauseCount", [this] { return WinAni2PauseCount; }},
            {"WinAni2PauseTarget", [this] { return WinAni2PauseTarget; }}};
  }
};

}  // namespace artpack
