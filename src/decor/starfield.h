#pragma once
// The starfield credits screen: stars flying toward the viewer, the release title, four credit
// lines that drop in once and then bob, and a marquee along the bottom edge.
//
// Each frame is drawn straight into the preview box's bitmap, and only where it differs from
// the frame before: the streaks of last frame and this one, and the texts that moved. The
// old streaks and the texts' old places go black, then the streaks are drawn in star order
// and the texts in their order wherever anything changed, so the box holds exactly the frame
// that clearing and drawing everything would give. The texts
// sit on cells filled with the solid black brush, so what lies beneath never shows through
// them: each is rendered once into a finished cell and copied from then on.
//
// The animation state is never reset: stopping the screen (not calling DrawStarfieldFrame) and
// starting it again goes on from where it stopped.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "decor/streak.h"
#include "decor/tile_cover.h"
#include "toolkit/bitmap.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"
#include "toolkit/random.h"
#include "toolkit/state_fields.h"

namespace artpack {

struct TStar {
  int32_t X, Y, Z;           // place relative to the centre at depth 256; depth
  int32_t ScreenX, ScreenY;  // projected point after this frame's step
  int32_t PrevX, PrevY;      // projected point before this frame's step
};

// What the last frame did, for tests and the scripted runner.
struct StarfieldCounters {
  int64_t Frames = 0;      // frames drawn since InitStarfield
  int StarsShown = 0;      // stars that got their line in the last frame
  int StarsRespawned = 0;  // stars re-spawned during the last frame
  double CreditPhase = 0;  // the animation variables as they are now (after the advance)
  int32_t MarqueeX = 0;
  int32_t CreditsDrop = 0;
  int32_t TitleDrop = 0;
  std::array<tk::Rect, 6> LastTextCell{};  // where the six texts went in the last frame
};

class Starfield {
 public:
  static constexpr int kStarCount = 100;
  // Order of the texts in LastTextCell / LastTextY.
  enum TextIndex { kTitle = 0, kCode, kGfx, kAnimations, kMainTheme, kMarquee };

  Starfield() = default;
  Starfield(const Starfield&) = delete;  // the canvas points into StarCanvas
  Starfield& operator=(const Starfield&) = delete;

  // Takes the frame size (the preview box's size), seeds `random` with clockSeed and spawns the
  // stars. `random` must outlive this object: ResetStar draws from it.
  void InitStarfield(tk::Random& random, uint64_t clockSeed, int width, int height);
  // Re-spawns star i (1..100) at depth 256 at a random place on the screen.
  void ResetStar(int i);
  // Draws one frame into imgbox (which gets a blank bitmap of its size when empty), marks what
  // changed for the next composition of the window and advances the animation.
  void DrawStarfieldFrame(tk::Image& imgbox);

  TStar& star(int i) { return Stars[i]; }  // i in 1..100
  StarfieldCounters counters() const;
  // The counters the scripted runner reports.
  tk::StateFields StateFields() const;

  // The last frame: the box's pixels that it was drawn into (empty before the first frame).
  const tk::Bitmap& StarCanvas() const;

  // --- state; public so that tests and the runner can read (and tests set) it ---
  tk::Size CanvasSize;
  // Keeps brush, pen and font between frames; renders the text cells.
  std::optional<tk::Canvas> StarCanvasSurface;
  std::array<TStar, kStarCount + 1> Stars{};  // numbered 1..100; element 0 unused
  int32_t StarSpeed = 2;
  double CreditPhase = 90.0;
  int32_t MarqueeX = 480;
  int32_t CreditsDrop = -200;
  int32_t TitleDrop = -45;

  // Observations of the last frame.
  std::array<int, 6> LastTextY{};
  std::array<tk::Rect, 6> LastTextCell{};
  int LastStarsShown = 0;
  int LastStarsRespawned = 0;
  int64_t FramesDrawn = 0;

 private:
  void PlaceText(int index, int x, int y, int sizePt, tk::Color color, std::string_view text);
  // Fills `area` black except where this frame's texts lie (they are copied there whole).
  void FillBlackOutsideTexts(tk::Bitmap& px, const tk::Rect& area) const;
  // Turns the box into this frame where it changed: all of `changes` drawn anew when the box
  // is `fresh`, otherwise only what differs from the last frame (old streaks and text places
  // cleared, streaks and texts drawn). Nothing outside the changed areas is touched.
  void Render(tk::Bitmap& px, const std::vector<tk::Rect>& changes, bool fresh,
              const tk::Rect& clip) const;
  // Where this frame differs from the one the box holds (all of it when the box holds another),
  // as rectangles inside `clip`: runs of small tiles and the text cells that moved. They may
  // overlap; the window merges them where that saves work.
  std::vector<tk::Rect> Changes(bool fresh, const tk::Rect& clip, long rectCost) const;
  // What a rectangle costs, in pixels, when the box is shown from its own layer.
  static constexpr long kLayerRectCost = 4096;

  tk::Random* random_ = nullptr;
  mutable TileGrid tiles_;                        // Changes' scratch grid
  tk::Bitmap cellScratch_;                        // the canvas's target before any text is rendered
  std::array<tk::Bitmap, 6> cells_;               // each text, finished on its black cell
  std::array<Streak, kStarCount + 1> streaks_{};  // this frame's
  std::array<Streak, kStarCount + 1> shownStreaks_{};  // the ones the box holds
  std::array<tk::Rect, 6> shownCells_{};
  const tk::Image* shownBox_ = nullptr;
  uint64_t shownVersion_ = 0;
  const tk::Bitmap* shownPixels_ = nullptr;  // the box's pixels it was drawn into
};

}  // namespace artpack
