// The living scenery: three window scenes that play after random pauses (or at once when
// their hot-spot is clicked), and the flickering lamp. All of it counts timer ticks.
#include "main/embedded_pictures.h"
#include "main/form1.h"
#include "toolkit/application.h"

namespace artpack {

void TForm1::LoadFrameStrips() {
  struct Strip {
    tk::ImageList* list;
    const char* resource;
    int frameWidth;
  };
  const Strip strips[] = {{&ImageList1, "strip_iani.png", 25},
                          {&ImageList2, "strip_light.png", 47},
                          {&ImageList3, "strip_winani.png", 49},
                          {&ImageList4, "strip_winani2.png", 54}};
  // Decoded when the animation first shows a frame, not during the start-up.
  for (const Strip& s : strips)
    *s.list = tk::ImageList::deferred(
        [name = s.resource] {
          const tk::Picture strip = EmbeddedPicture(name);
          return strip.empty() ? tk::Bitmap() : strip.bitmap();
        },
        s.frameWidth);
}

namespace {

// i_ani counts to 80 although its strip has 31 frames (0..30): the last frame stays for the
// rest of the run, and frame 0 comes back in the tick that ends it.
constexpr int kIAniRunEnd = 80;
constexpr int kIAniLastFrame = 30;

}  // namespace

TForm1::SpriteScene TForm1::Scene(SceneId id) {
  switch (id) {
    case kIAni:
      return {.sprite = i_ani,
              .strip = &ImageList1,
              .frameTimer = TimerId::Timer4,
              .pauseTimer = TimerId::Timer5,
              .pauseRange = 150,
              .runEnd = kIAniRunEnd,
              .frame = &scenes.IAniFrame,
              .pauseCount = &scenes.IAniPauseCount,
              .pauseTarget = &scenes.IAniPauseTarget};
    case kWinAni:
      return {.sprite = winani,
              .strip = &ImageList3,
              .frameTimer = TimerId::Timer7,
              .pauseTimer = TimerId::Timer8,
              .pauseRange = 30,
              .runEnd = 20,
              .frame = &scenes.WinAniFrame,
              .pauseCount = &scenes.WinAniPauseCount,
              .pauseTarget = &scenes.WinAniPauseTarget};
    case kWinAni2:
      break;
  }
  return {.sprite = winani2,
          .strip = &ImageList4,
          .frameTimer = TimerId::Timer9,
          .pauseTimer = TimerId::Timer10,
          .pauseRange = 30,
          .runEnd = 38,
          .frame = &scenes.WinAni2Frame,
          .pauseCount = &scenes.WinAni2PauseCount,
          .pauseTarget = &scenes.WinAni2PauseTarget};
}

void TForm1::DrawFirstPauseTargets() {
  app().randomize();
  for (SceneId id : {kIAni, kWinAni, kWinAni2}) {
    const SpriteScene s = Scene(id);
    *s.pauseTarget = app().random()(s.pauseRange);
  }
}

// A pause ends when its counter reaches the target: a new target is drawn, the run starts.
void TForm1::PauseTick(const SpriteScene& s) {
  if (*s.pauseCount >= *s.pauseTarget) {
    *s.pauseTarget = app().random()(s.pauseRange);
    Timer(s.frameTimer).setEnabled(true);
    *s.pauseCount = 0;
    Timer(s.pauseTimer).setEnabled(false);
  }
  ++*s.pauseCount;
}

// winani and winani2: frames 0..F-1, then the sprite is emptied and the pause begins.
void TForm1::WindowFrameTick(const SpriteScene& s) {
  if (*s.frame == s.runEnd) {
    *s.frame = -1;
    Timer(s.pauseTimer).setEnabled(true);
    Timer(s.frameTimer).setEnabled(false);
    s.sprite->clearPicture();
  }
  if (*s.frame < s.runEnd) s.sprite->clearPicture();
  s.strip->GetBitmap(*s.frame, *s.sprite);
  ++*s.frame;
}

// i_ani: as the windows, but the run keeps its last frame (see kIAniRunEnd).
void TForm1::Timer4Timer() {
  const SpriteScene s = Scene(kIAni);
  if (*s.frame == s.runEnd) {
    *s.frame = 0;
    Timer(s.pauseTimer).setEnabled(true);
    Timer(s.frameTimer).setEnabled(false);
  }
  if (*s.frame <= kIAniLastFrame) s.sprite->clearPicture();
  s.strip->GetBitmap(*s.frame, *s.sprite);
  ++*s.frame;
}

void TForm1::Timer5Timer() { PauseTick(Scene(kIAni)); }
void TForm1::Timer7Timer() { WindowFrameTick(Scene(kWinAni)); }
void TForm1::Timer8Timer() { PauseTick(Scene(kWinAni)); }
void TForm1::Timer9Timer() { WindowFrameTick(Scene(kWinAni2)); }
void TForm1::Timer10Timer() { PauseTick(Scene(kWinAni2)); }

// The lamp: the bright frame with a chance of 3 in 20.
void TForm1::Timer6Timer() {
  const int r = app().random()(20);
  const int k = (r == 1 || r == 10 || r == 17) ? 0 : 1;
  light->clearPicture();
  ImageList2.GetBitmap(k, *light);
}

// A hot-spot starts its scene's run at once; the pause keeps its counter and target.
void TForm1::StartRun(const SpriteScene& s) {
  Timer(s.frameTimer).setEnabled(true);
  Timer(s.pauseTimer).setEnabled(false);
}

void TForm1::s1Click() { StartRun(Scene(kWinAni)); }
void TForm1::s2Click() { StartRun(Scene(kIAni)); }
void TForm1::s3Click() { StartRun(Scene(kWinAni2)); }

}  // namespace artpack
