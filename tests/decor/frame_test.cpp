// The pixels of whole frames and their way into the preview box.
#include "starfield_fixture.h"

namespace artpack::testing_support {
namespace {

// True when c is the text colour fg blended over black at some coverage (black included).
bool IsBlendOverBlack(tk::Color c, tk::Color fg) {
  for (int a = 0; a <= 255; ++a) {
    auto mix = [a](int f) { return (f * a + 127) / 255; };
    if (c == tk::rgb(mix(tk::red(fg)), mix(tk::green(fg)), mix(tk::blue(fg)))) return true;
  }
  return false;
}

bool IsStarGrey(tk::Color c) {
  const int g = tk::red(c);
  return c == Grey(g) && g % 2 == 1 && g >= 55 && g <= 253;
}

class FramePixels : public StarfieldTest {
 protected:
  bool InLaterCell(int text, int x, int y) const {
    for (int later = text + 1; later < 6; ++later)
      if (field.LastTextCell[later].contains({x, y})) return true;
    return false;
  }
};

TEST_F(FramePixels, AFrameAtRestMarksLittleMoreThanWhatMovedWhereThePixelsAreCopied) {
  Frames(160);  // texts at rest, marquee inside the box
  form.update();
  ASSERT_FALSE(form.showsFromLayer(imgbox));  // this box is composed by copying its pixels
  Frames(1);
  EXPECT_LT(form.dirtyRegion().area(), long(kW) * kH / 2);
  // Shown from its own layer, the same frame marks more for fewer rectangles.
  imgbox.layered = true;
  Frames(1);
  form.update();
  ASSERT_TRUE(form.showsFromLayer(imgbox));
  Frames(1);
  EXPECT_GT(form.dirtyRegion().area(), long(kW) * kH / 2);
  EXPECT_LE(form.dirtyRegion().rects().size(), 8u);
}

TEST_F(FramePixels, StarsOnBlackAndTextsInBlackCells) {
  Frames(150);  // title and credit lines at rest, marquee inside the box (x 331)
  const tk::Bitmap& px = field.StarCanvas();
  ASSERT_EQ(field.LastTextY[Starfield::kTitle], 20);
  ASSERT_EQ(field.LastTextCell[Starfield::kMarquee].left, 331);

  // Outside the text cells: black or a star's grey, and some stars are there.
  int stars = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (InTextCell(x, y)) continue;
      const tk::Color c = px.pixel(x, y);
      if (c == tk::colors::black) continue;
      ASSERT_TRUE(IsStarGrey(c)) << x << "," << y << " " << std::hex << c;
      ++stars;
    }
  EXPECT_GT(stars, 20);

  // Each text cell was filled black first, so it holds only its text's colour over black.
  struct CellColour {
    int text;
    tk::Color colour;
  };
  for (const CellColour& t :
       {CellColour{Starfield::kTitle, tk::rgb(79, 180, 158)},
        CellColour{Starfield::kCode, tk::colors::silver},
        CellColour{Starfield::kGfx, tk::colors::silver},
        CellColour{Starfield::kAnimations, tk::colors::silver},
        CellColour{Starfield::kMainTheme, tk::colors::silver},
        CellColour{Starfield::kMarquee, tk::colors::white}}) {
    const tk::Rect cell = field.LastTextCell[t.text].intersect(px.bounds());
    ASSERT_FALSE(cell.empty()) << "text " << t.text;
    int full = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x) {
        const tk::Color c = px.pixel(x, y);
        if (InLaterCell(t.text, x, y)) continue;  // a later text drew over this pixel
        ASSERT_TRUE(IsBlendOverBlack(c, t.colour))
            << "text " << t.text << " at " << x << "," << y << " " << std::hex << c;
        if (c == t.colour) ++full;
      }
    EXPECT_GT(full, 20) << "text " << t.text << " has glyphs";
  }
  // Cell sizes follow the fonts: the title (16 pt) is taller than the credit lines (12 pt),
  // which are taller than the marquee (8 pt).
  EXPECT_GT(field.LastTextCell[Starfield::kTitle].height(),
            field.LastTextCell[Starfield::kCode].height());
  EXPECT_GT(field.LastTextCell[Starfield::kCode].height(),
            field.LastTextCell[Starfield::kMarquee].height());

  // The highest-numbered star with a streak shows its grey at the streak's first pixel.
  int top = 0;
  for (int i = Starfield::kStarCount; i >= 1 && top == 0; --i) {
    const TStar& s = field.star(i);
    if (s.Z != 256 && (s.PrevX != s.ScreenX || s.PrevY != s.ScreenY) &&
        !InTextCell(s.PrevX, s.PrevY) && tk::Rect{0, 0, kW, kH}.contains({s.PrevX, s.PrevY}))
      top = i;
  }
  ASSERT_GT(top, 0);
  const TStar& s = field.star(top);
  EXPECT_EQ(px.pixel(s.PrevX, s.PrevY), Grey(255 - 2 * top)) << "star " << top;
}

TEST_F(StarfieldTest, TheFrameReachesTheBoxAndTheWindowInTheSameLoopPass) {
  ASSERT_FALSE(imgbox.hasPicture());
  Frames(120);
  // An empty box got a bitmap of its own size holding the frame.
  ASSERT_TRUE(imgbox.hasPicture());
  EXPECT_EQ(imgbox.picture().bitmap(), field.StarCanvas());
  // The loop pass composes the window after its timers: the box's area shows the frame.
  app.updateForms();
  const tk::Bitmap& window = form.frame();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_EQ(window.pixel(157 + x, 200 + y), field.StarCanvas().pixel(x, y)) << x << "," << y;
}

TEST_F(StarfieldTest, TheSameSeedGivesTheSameFrames) {
  tk::Random otherRandom;
  Starfield other;
  other.InitStarfield(otherRandom, 12345, kW, kH);
  tk::Image& otherBox = form.add<tk::Image>("other", tk::Rect::fromSize(0, 0, kW, kH));
  for (int k = 0; k < 200; ++k) {
    field.DrawStarfieldFrame(imgbox);
    other.DrawStarfieldFrame(otherBox);
  }
  EXPECT_EQ(other.StarCanvas(), field.StarCanvas());
  // A different seed gives a different sky.
  tk::Random thirdRandom;
  Starfield third;
  third.InitStarfield(thirdRandom, 54321, kW, kH);
  for (int k = 0; k < 200; ++k) third.DrawStarfieldFrame(otherBox);
  EXPECT_NE(third.StarCanvas(), field.StarCanvas());
}

}  // namespace
}  // namespace artpack::testing_support
