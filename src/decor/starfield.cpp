#include "decor/starfield.h"

#include <cmath>
#include <numbers>

#include "resources/release_texts.h"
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
  StarCanvas = tk::Bitmap(width, height, tk::colors::black);
  StarCanvasSurface.emplace(StarCanvas);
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
  const int w = StarCanvas.width(), h = StarCanvas.height();
  TStar& s = Stars[i];
  // Two draws, X first.
  s.X = (*random_)(w) - w / 2;
  s.Y = (*random_)(h) - h / 2;
  s.Z = 256;
}

void Starfield::DrawText(int index, int x, int y, int sizePt, tk::Color color,
                         std::string_view text) {
  tk::Canvas& c = *StarCanvasSurface;
  c.font.sizePt = sizePt;
  c.font.color = color;
  c.TextOut(x, y, text);
  // TextOut leaves the pen position at the cell's right edge.
  LastTextCell[index] = {x, y, c.penPos().x, y + c.TextHeight(text)};
  LastTextY[index] = y;
}

void Starfield::DrawStarfieldFrame(tk::Image& imgbox) {
  tk::Canvas& c = *StarCanvasSurface;
  const int w = StarCanvas.width(), h = StarCanvas.height();
  const int cx = w / 2, cy = h / 2;

  // 1. Clear to black.
  c.pen.color = tk::colors::black;
  c.Rectangle(0, 0, w, h);

  // 2. Stars: integer projection; C++ division truncates toward zero.
  LastStarsShown = 0;
  LastStarsRespawned = 0;
  for (int i = 1; i <= kStarCount; ++i) {
    TStar& s = Stars[i];
    s.PrevX = (s.X * 256) / s.Z + cx;
    s.PrevY = (s.Y * 256) / s.Z + cy;
    s.Z -= StarSpeed;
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
    c.pen.color = tk::rgb(g, g, g);
    c.MoveTo(s.PrevX, s.PrevY);
    c.LineTo(s.ScreenX, s.ScreenY);
    ++LastStarsShown;
  }

  // 3. Texts, each over a black cell; neighbouring credit lines bob in opposite directions.
  const double phi = CreditPhase;
  DrawText(kTitle, 120, TitleDrop + 20, 16, kTitleColor, release::kTitle);
  DrawText(kCode, 160, RoundEven(8 * std::sin(phi)) + CreditsDrop + 70, 12, tk::colors::silver,
           release::kCreditCode);
  DrawText(kGfx, 130, RoundEven(8 * std::cos(phi - kPi)) + CreditsDrop + 110, 12,
           tk::colors::silver, release::kCreditGfx);
  DrawText(kAnimations, 10, RoundEven(8 * std::sin(phi + kPi)) + CreditsDrop + 150, 12,
           tk::colors::silver, release::kCreditAnimations);
  DrawText(kMainTheme, 125, RoundEven(8 * std::cos(phi)) + CreditsDrop + 190, 12,
           tk::colors::silver, release::kCreditMainTheme);
  DrawText(kMarquee, MarqueeX, 260, 8, tk::colors::white, release::kMarquee);

  // 4. One block copy into the box, then a repaint now rather than a later one.
  imgbox.canvas().Draw(0, 0, StarCanvas);
  imgbox.form().update();

  // 5. Advance, in this order.
  CreditPhase -= 0.1;
  MarqueeX -= 1;
  if (MarqueeX < -950) MarqueeX = 470;
  if (CreditsDrop < 0) CreditsDrop += 2;
  if (CreditsDrop >= 0 && TitleDrop < 0) TitleDrop += 1;
  ++FramesDrawn;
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
