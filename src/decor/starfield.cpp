#include "decor/starfield.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "decor/tile_cover.h"
#include "resources/release_texts.h"
#include "toolkit/dirty_region.h"
#include "toolkit/form.h"

namespace artpack {
namespace {

constexpr const char* kFace = "Lucida Console";
constexpr tk::Color kTitleColor = tk::rgb(79, 180, 158);
constexpr double kPi = std::numbers::pi;

// v rounded to the nearest integer, halves to the even neighbour (the default rounding mode).
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

void Starfield::InitStarfield(tk::Random& random, uint64_t clockSeed, int width, int height) {
  CanvasSize = {width, height};
  StarCanvasSurface.emplace(cellScratch_);
  tk::Canvas& c = *StarCanvasSurface;
  c.brush.color = tk::colors::black;
  c.pen.color = tk::colors::black;
  c.pen.width = 1;
  c.font = tk::Font{kFace, 12, 0, true, tk::colors::white};
  random_ = &random;
  random.seed(clockSeed);
  for (int i = 1; i <= kStarCount; ++i) ResetStar(i);
  StarSpeed = 2;
}

void Starfield::ResetStar(int i) {
  const int w = CanvasSize.w, h = CanvasSize.h;
  TStar& s = Stars[i];
  // Two draws, X first.
  s.X = (*random_)(w)-w / 2;
  s.Y = (*random_)(h)-h / 2;
  s.Z = 256;
}

const tk::Bitmap& Starfield::StarCanvas() const {
  static const tk::Bitmap none;
  const tk::Bitmap* shown = shownBox_ ? shownBox_->drawnPixels() : nullptr;
  return shown && shown == shownPixels_ && shownBox_->version() == shownVersion_ ? *shown : none;
}

void Starfield::PlaceText(int index, int x, int y, int sizePt, tk::Color color,
                          std::string_view text) {
  tk::Canvas& c = *StarCanvasSurface;
  c.font.sizePt = sizePt;
  c.font.color = color;
  tk::Bitmap& cell = cells_[index];
  if (cell.empty()) {
    // Text over the black brush looks the same wherever it is drawn: render it once.
    cell = tk::Bitmap(c.TextWidth(text), c.TextHeight(text), tk::colors::black);
    c.retarget(cell);
    c.TextOut(0, 0, text);
  }
  LastTextCell[index] = {x, y, x + cell.width(), y + cell.height()};
  LastTextY[index] = y;
}

std::vector<tk::Rect> Starfield::Changes(bool fresh, const tk::Rect& clip, long rectCost) const {
  std::vector<tk::Rect> changes;
  const auto add = [&](const tk::Rect& r) {
    if (const tk::Rect c = r.intersect(clip); !c.empty()) changes.push_back(c);
  };
  if (fresh) {
    add({0, 0, CanvasSize.w, CanvasSize.h});
    return changes;
  }
  // The streaks' pixels, old and new, marked on a grid of small tiles, which become a few
  // rectangles: a tile is 64 pixels, a rectangle costs the window as much as `rectCost`
  // pixels.
  constexpr int kTile = 8;
  const int joinCost = int(rectCost / (kTile * kTile));
  TileGrid& grid = tiles_;  // kept between frames: its memory is reused
  grid.cols = (CanvasSize.w + kTile - 1) / kTile;
  grid.rows = (CanvasSize.h + kTile - 1) / kTile;
  grid.tile = kTile;
  grid.marked.assign(size_t(grid.cols) * size_t(grid.rows), 0);
  const tk::Rect canvas{0, 0, CanvasSize.w, CanvasSize.h};
  const auto mark = [&](int x, int y) {
    if (canvas.contains({x, y}))
      grid.marked[size_t(y / kTile) * size_t(grid.cols) + size_t(x / kTile)] = 1;
  };
  for (int i = 1; i <= kStarCount; ++i) {
    WalkStreak(shownStreaks_[i], mark);
    WalkStreak(streaks_[i], mark);
  }
  for (const tk::Rect& r : CoverMarkedTiles(grid, joinCost)) add(r);
  for (size_t t = 0; t < cells_.size(); ++t)
    if (shownCells_[t] != LastTextCell[t]) {
      add(shownCells_[t]);
      add(LastTextCell[t]);
    }
  return changes;
}

void Starfield::FillBlackOutsideTexts(tk::Bitmap& px, const tk::Rect& area) const {
  std::array<tk::Rect, 6> over;  // this frame's text cells in the area, left to right
  size_t n = 0;
  for (const tk::Rect& cell : LastTextCell)
    if (const tk::Rect part = cell.intersect(area); !part.empty()) over[n++] = part;
  for (size_t i = 1; i < n; ++i)  // at most six: sorted in place
    for (size_t j = i; j > 0 && over[j].left < over[j - 1].left; --j)
      std::swap(over[j], over[j - 1]);
  for (int y = area.top; y < area.bottom; ++y) {
    tk::Color* row = px.row(y);
    int x = area.left;  // left of x: filled or under a text
    for (size_t i = 0; i < n; ++i) {
      if (y < over[i].top || y >= over[i].bottom) continue;
      if (over[i].left > x) tk::fillPixels(row + x, size_t(over[i].left - x), tk::colors::black);
      x = std::max(x, over[i].right);
    }
    if (area.right > x) tk::fillPixels(row + x, size_t(area.right - x), tk::colors::black);
  }
}

void Starfield::Render(tk::Bitmap& px, const std::vector<tk::Rect>& changes, bool fresh,
                       const tk::Rect& clip) const {
  if (fresh) {
    for (const tk::Rect& area : changes) FillBlackOutsideTexts(px, area);
  } else {
    // The box holds the last frame: what of it this frame does not show goes black. That is
    // the texts' old places where no text lies now, and the old streaks; a pixel shared with
    // a streak or a text of this frame is drawn again below.
    for (size_t t = 0; t < cells_.size(); ++t)
      if (shownCells_[t] != LastTextCell[t])
        FillBlackOutsideTexts(px, shownCells_[t].intersect(clip));
    for (int i = 1; i <= kStarCount; ++i) {
      Streak erased = shownStreaks_[i];
      erased.color = tk::colors::black;
      PlotStreak(px, erased, clip);
    }
  }
  // Every pixel of a streak, old or new, lies in the changed areas (they were marked from the
  // streaks), so each streak is drawn once rather than once per area. Higher star numbers
  // draw over lower ones; the texts over all stars, wherever this frame changed anything.
  for (int i = 1; i <= kStarCount; ++i) PlotStreak(px, streaks_[i], clip);
  // Texts in their order, each where an area meets it; a text that moved lies wholly inside
  // the areas and is copied once rather than once for each area over it.
  for (size_t t = 0; t < cells_.size(); ++t) {
    const tk::Rect cell = LastTextCell[t];
    const auto copy = [&](const tk::Rect& part) {
      if (part.empty()) return;
      for (int y = part.top; y < part.bottom; ++y) {
        const tk::Color* src = cells_[t].row(y - cell.top) + (part.left - cell.left);
        std::copy(src, src + part.width(), px.row(y) + part.left);
      }
    };
    if (!fresh && shownCells_[t] != cell) {
      copy(cell.intersect(clip));
      continue;
    }
    for (const tk::Rect& area : changes) copy(cell.intersect(area));
  }
}

void Starfield::DrawStarfieldFrame(tk::Image& imgbox) {
  const int w = CanvasSize.w, h = CanvasSize.h;
  const int cx = w / 2, cy = h / 2;

  // 1. Stars: integer projection; C++ division truncates toward zero.
  LastStarsShown = 0;
  LastStarsRespawned = 0;
  for (int i = 1; i <= kStarCount; ++i) {
    TStar& s = Stars[i];
    s.PrevX = (s.X * 256) / s.Z + cx;
    s.PrevY = (s.Y * 256) / s.Z + cy;
    s.Z -= StarSpeed;
    streaks_[i].drawn = false;
    if (s.Z <= 0) {
      ResetStar(i);
      ++LastStarsRespawned;
      continue;
    }
    s.ScreenX = (s.X * 256) / s.Z + cx;
    s.ScreenY = (s.Y * 256) / s.Z + cy;
    if (s.ScreenX > w || s.ScreenY > h || s.ScreenX <= 0 || s.ScreenY <= 0) {
      ResetStar(i);
      ++LastStarsRespawned;
      continue;
    }
    // Brightness follows the star's number; higher numbers draw over lower ones.
    const int g = 255 - 2 * i;
    streaks_[i] = {{s.PrevX, s.PrevY}, {s.ScreenX, s.ScreenY}, tk::rgb(g, g, g), true};
    ++LastStarsShown;
  }

  // 2. Texts, each over a black cell; neighbouring credit lines bob in opposite directions.
  const double phi = CreditPhase;
  PlaceText(kTitle, 120, TitleDrop + 20, 16, kTitleColor, release::kTitle);
  PlaceText(kCode, 160, RoundEven(8 * std::sin(phi)) + CreditsDrop + 70, 12, tk::colors::silver,
            release::kCreditCode);
  PlaceText(kGfx, 130, RoundEven(8 * std::cos(phi - kPi)) + CreditsDrop + 110, 12,
            tk::colors::silver, release::kCreditGfx);
  PlaceText(kAnimations, 10, RoundEven(8 * std::sin(phi + kPi)) + CreditsDrop + 150, 12,
            tk::colors::silver, release::kCreditAnimations);
  PlaceText(kMainTheme, 125, RoundEven(8 * std::cos(phi)) + CreditsDrop + 190, 12,
            tk::colors::silver, release::kCreditMainTheme);
  PlaceText(kMarquee, MarqueeX, 260, 8, tk::colors::white, release::kMarquee);

  // 3. Into the box, where this frame differs from the one it shows; the window composes the
  // marked parts after this loop pass's timers.
  tk::Canvas& box = imgbox.canvas();  // an empty box gets its blank bitmap here
  box.prepareDirectWrite();
  tk::Bitmap& px = box.bitmap();
  const bool fresh = shownBox_ != &imgbox || imgbox.version() != shownVersion_ ||
                     shownPixels_ != &px;
  const tk::Rect clip = tk::Rect{0, 0, w, h}.intersect(px.bounds());
  // Shown from its own layer, the box's pixels cost nothing to compose: what a rectangle more
  // costs (a pass, a search, a clip rectangle for the X server) then outweighs the server's
  // copy of the pixels between the stars, by measurement, up to whole box.
  const long rectCost = imgbox.form().showsFromLayer(imgbox) ? kLayerRectCost
                                                             : tk::DirtyRegion::kComposeRectCost;
  const std::vector<tk::Rect> changes = Changes(fresh, clip, rectCost);
  Render(px, changes, fresh, clip);
  for (const tk::Rect& r : changes) box.markChanged(r);
  shownStreaks_ = streaks_;
  shownCells_ = LastTextCell;
  shownBox_ = &imgbox;
  shownVersion_ = imgbox.version();
  shownPixels_ = &px;

  // 5. Advance, in this order.
  CreditPhase -= 0.1;
  MarqueeX -= 1;
  if (MarqueeX < -950) MarqueeX = 470;
  if (CreditsDrop < 0) CreditsDrop += 2;
  if (CreditsDrop >= 0 && TitleDrop < 0) TitleDrop += 1;
  ++FramesDrawn;
}

tk::StateFields Starfield::StateFields() const {
  return {{"Frames", [this] { return static_cast<long long>(counters().Frames); }},
          {"StarsShown", [this] { return counters().StarsShown; }},
          {"MarqueeX", [this] { return int{counters().MarqueeX}; }},
          {"CreditsDrop", [this] { return int{counters().CreditsDrop}; }},
          {"TitleDrop", [this] { return int{counters().TitleDrop}; }}};
}

StarfieldCounters Starfield::counters() const {
  StarfieldCounters k;
  k.Frames = FramesDrawn;
  k.StarsShown = LastStarsShown;
  k.StarsRespawned = LastStarsRespawned;
  k.CreditPhase = CreditPhase;
  k.MarqueeX = MarqueeX;
  k.CreditsDrop = CreditsDrop;
  k.TitleDrop = TitleDrop;
  k.LastTextCell = LastTextCell;
  return k;
}

}  // namespace artpack
