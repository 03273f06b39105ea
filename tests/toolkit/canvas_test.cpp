#include <gtest/gtest.h>

#include "toolkit/canvas.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/text_renderer.h"

namespace tk {
namespace {

// Renders a bitmap's rows as strings: '#' for `ink`, '.' for anything else.
std::vector<std::string> rows(const Bitmap& b, Color ink) {
  std::vector<std::string> out;
  for (int y = 0; y < b.height(); ++y) {
    std::string r;
    for (int x = 0; x < b.width(); ++x) r += b.pixel(x, y) == ink ? '#' : '.';
    out.push_back(r);
  }
  return out;
}

TEST(Canvas, RectangleCoversX1ToX2MinusOneAndOutlinesWithThePen) {
  Bitmap b(6, 5, colors::black);
  Canvas c(b);
  c.pen = {colors::white, 1};
  c.brush = {colors::gray, false};
  c.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(rows(b, colors::white),
            (std::vector<std::string>{"......", ".####.", ".#..#.", ".####.", "......"}));
  EXPECT_EQ(b.pixel(2, 2), colors::gray);
}

// Pen and brush of one colour (the analyser's bars): exactly the pixels x1..x2-1, y1..y2-1,
// clipped at the edges, and that area reported as changed.
TEST(Canvas, OneColourRectangleFillsItsPixelsAndReportsThem) {
  struct Case {
    Rect r;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{1, 1, 4, 3}, {"......", ".###..", ".###..", "......"}},
      {{4, 2, 8, 6}, {"......", "......", "....##", "....##"}},
      {{-2, -1, 1, 1}, {"#.....", "......", "......", "......"}},
  };
  for (const Case& k : cases) {
    Bitmap b(6, 4, colors::black);
    Canvas c(b);
    std::vector<Rect> changed;
    c.onChange = [&](const Rect& r) { changed.push_back(r); };
    c.pen = {colors::white, 1};
    c.brush = {colors::white, false};
    c.Rectangle(k.r.left, k.r.top, k.r.right, k.r.bottom);
    EXPECT_EQ(rows(b, colors::white), k.expected) << k.r;
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], k.r.intersect(b.bounds()));
  }
}

TEST(Canvas, EmptyRectangleDrawsNothing) {
  Bitmap b(4, 4, colors::black);
  Canvas c(b);
  c.pen = {colors::white, 1};
  c.brush = {colors::white, false};
  c.Rectangle(1, 3, 2, 3);  // a bar of height zero
  EXPECT_EQ(rows(b, colors::white), (std::vector<std::string>(4, "....")));
}

TEST(Canvas, WidePenIsCentredOnTheOutlineAndClipped) {
  // A 4-pixel pen around (0, 0, 5, 4) on a 10 x 3 strip: the bar covers columns 0..5.
  Bitmap b(10, 3, colors::black);
  Canvas c(b);
  c.brush = {colors::green, false};
  c.pen = {colors::green, 4};
  c.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(rows(b, colors::green), (std::vector<std::string>(3, "######....")));
}

TEST(Canvas, LineLeavesOutItsEndPoint) {
  Bitmap b(5, 1, colors::black);
  Canvas c(b);
  c.pen = {colors::white, 1};
  c.MoveTo(0, 0);
  c.LineTo(3, 0);
  EXPECT_EQ(rows(b, colors::white)[0], "###..");
  c.MoveTo(4, 0);
  c.LineTo(4, 0);  // to its own start point: nothing
  EXPECT_EQ(rows(b, colors::white)[0], "###..");
}

TEST(Canvas, DrawingOutsideIsClipped) {
  Bitmap b(3, 3, colors::black);
  Canvas c(b);
  c.brush = {colors::white, false};
  c.FillRect({-5, -5, 1, 1});
  c.pen = {colors::white, 1};
  c.MoveTo(-10, 2);
  c.LineTo(10, 2);
  c.Draw(2, 2, Bitmap(5, 5, colors::gray));
  EXPECT_EQ(b.pixel(0, 0), colors::white);
  EXPECT_EQ(b.pixel(1, 1), colors::black);
  EXPECT_EQ(b.pixel(2, 2), colors::gray);
  EXPECT_EQ(b.pixel(0, 2), colors::white);
}

// The changed-rows copy leaves exactly what the plain copy leaves, also placed off the
// edges or from a part of the source, and reports just the runs of rows it changed.
TEST(Canvas, CopyOfChangedRowsEndsAsThePlainCopyAndReportsOnlyWhatChanged) {
  // The target as it is: "#" white, "." black. The source (4 x 5) differs from the target's
  // top-left 4 x 5 in its rows 1, 3 and 4.
  const std::vector<std::string> before = {"##..#", ".#..#", "#..##", "....#", "#####", ".#.#."};
  const std::vector<std::string> source = {"##..", "#...", "#..#", "###.", "#..."};
  const auto paint = [](const std::vector<std::string>& rowsOf) {
    Bitmap b(int(rowsOf[0].size()), int(rowsOf.size()), colors::black);
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x)
        if (rowsOf[y][x] == '#') b.setPixel(x, y, colors::white);
    return b;
  };
  struct Case {
    Point at;
    Rect from;
    std::vector<Rect> reported;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0, 4, 5}, {{0, 1, 4, 2}, {0, 3, 4, 5}}},  // in place: rows 1, 3 and 4
      {{0, 0}, {0, 0, 4, 1}, {}},                            // the unchanged first row alone
      {{0, 2}, {0, 2, 4, 3}, {}},                            // an unchanged row, moved onto its twin
      {{2, -2}, {0, 0, 4, 5}, {{2, 0, 5, 3}}},               // off the top and the right edge
      {{-1, 3}, {1, 0, 4, 5}, {{0, 4, 2, 5}}},               // a part, off the left and bottom
      {{9, 9}, {0, 0, 4, 5}, {}},                            // wholly outside
  };
  const Bitmap src = paint(source);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "at " << k.at.x << "," << k.at.y << " from " << k.from);
    Bitmap plain = paint(before), changedOnly = paint(before);
    Canvas(plain).CopyRect(k.at.x, k.at.y, src, k.from);
    Canvas c(changedOnly);
    std::vector<Rect> reported;
    c.onChange = [&](const Rect& r) { reported.push_back(r); };
    c.CopyChangedRows(k.at.x, k.at.y, src, k.from);
    EXPECT_EQ(rows(changedOnly, colors::white), rows(plain, colors::white));
    EXPECT_EQ(reported, k.reported);
  }
}

// Text is drawn with the glyphs of a backend, as in the program.
void useBackendGlyphs() {
  static HeadlessBackend backend;
  TextRenderer::instance().use(backend.glyphs());
}

TEST(Canvas, TextOutFillsTheTextCellWithTheBrush) {
  useBackendGlyphs();
  Bitmap b(200, 40, colors::black);
  Canvas c(b);
  c.font = {"Verdana", 0, 9, true, colors::silver};
  c.brush = {colors::green, false};
  c.TextOut(10, 5, "KRYLA");
  const int w = c.TextWidth("KRYLA"), h = c.TextHeight("KRYLA");
  ASSERT_GT(w, 20);
  ASSERT_GE(h, 9);
  // Corners of the cell are brush colour; just outside it nothing changed.
  EXPECT_EQ(b.pixel(10, 5), colors::green);
  EXPECT_EQ(b.pixel(10 + w - 1, 5 + h - 1), colors::green);
  EXPECT_EQ(b.pixel(10 + w, 5), colors::black);
  EXPECT_EQ(b.pixel(9, 5), colors::black);
  // Some pixel in the cell carries the text colour.
  bool ink = false;
  for (int y = 5; y < 5 + h; ++y)
    for (int x = 10; x < 10 + w; ++x) ink |= b.pixel(x, y) == colors::silver;
  EXPECT_TRUE(ink);
}

TEST(Canvas, CharacterHeightInPixelsAndPointsAt96Dpi) {
  useBackendGlyphs();
  Bitmap b(10, 10);
  Canvas c(b);
  c.font = {"Lucida Console", 12, 0, true, colors::white};
  EXPECT_EQ(c.font.emPixels(), 16);
  c.font = {"Lucida Console", 8, 0, false, colors::white};
  EXPECT_EQ(c.font.emPixels(), 11);
  c.font = {"Verdana", 0, 9, true, colors::white};
  EXPECT_EQ(c.font.emPixels(), 9);
  // A larger character height gives a taller line.
  const int h9 = c.TextHeight("x");
  c.font.heightPx = 18;
  EXPECT_GT(c.TextHeight("x"), h9 + 6);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST(Canvas, AnEnormousLineIsCutToTheSurface) {
  Bitmap b(10, 10, colors::black);
  Canvas c(b);
  c.pen = {colors::white, 1};
  c.MoveTo(-2000000000, 5);
  c.LineTo(2000000000, 5);  // would take seconds pixel by pixel
  for (int x = 0; x < 10; ++x) EXPECT_EQ(b.pixel(x, 5), colors::white) << x;
  EXPECT_EQ(b.pixel(3, 4), colors::black);
  EXPECT_EQ(c.penPos(), (Point{2000000000, 5}));
  c.MoveTo(0, -1000000000);
  c.LineTo(1, -999999999);  // far away, short: nothing
  EXPECT_EQ(b.pixel(0, 0), colors::black);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Lines along a row or a column, drawn dot by dot as the pen walks from the start to just
// before the end: the pixels and the changed area any line drawing must give for them.
struct StraightLine {
  Point from, to;
  int width;
};

TEST(Canvas, StraightLinesAreTheDotsOfThePenWalkingThem) {
  const StraightLine lines[] = {
      {{2, 5}, {9, 5}, 1},   {{9, 5}, {2, 5}, 1},    {{4, 1}, {4, 11}, 1}, {{4, 11}, {4, 1}, 1},
      {{2, 5}, {9, 5}, 3},   {{9, 5}, {2, 5}, 4},    {{4, 1}, {4, 11}, 2}, {{4, 11}, {4, 1}, 5},
      {{-3, 0}, {20, 0}, 3}, {{6, 14}, {6, -4}, 2},  {{3, 3}, {4, 3}, 1},  {{3, 3}, {2, 3}, 2},
      {{3, 3}, {3, 4}, 4},   {{-9, 5}, {-2, 5}, 3},
  };
  for (const StraightLine& l : lines) {
    Bitmap drawn(12, 12, colors::black), expected(12, 12, colors::black);
    Canvas c(drawn);
    Rect reported;
    c.onChange = [&](const Rect& r) { reported = reported.unite(r); };
    c.pen = {colors::white, l.width};
    c.MoveTo(l.from.x, l.from.y);
    c.LineTo(l.to.x, l.to.y);

    const int lo = l.width / 2;
    const int sx = l.to.x > l.from.x ? 1 : l.to.x < l.from.x ? -1 : 0;
    const int sy = l.to.y > l.from.y ? 1 : l.to.y < l.from.y ? -1 : 0;
    Rect touched;
    for (Point p = l.from; p.x != l.to.x || p.y != l.to.y; p.x += sx, p.y += sy) {
      const Rect dot = Rect{p.x - lo, p.y - lo, p.x - lo + l.width, p.y - lo + l.width}.intersect(expected.bounds());
      for (int y = dot.top; y < dot.bottom; ++y)
        for (int x = dot.left; x < dot.right; ++x) expected.setPixel(x, y, colors::white);
      if (!dot.empty()) touched = touched.unite(dot);
    }
    const std::string what = "from (" + std::to_string(l.from.x) + "," + std::to_string(l.from.y) +
                             ") to (" + std::to_string(l.to.x) + "," + std::to_string(l.to.y) +
                             ") width " + std::to_string(l.width);
    EXPECT_EQ(rows(drawn, colors::white), rows(expected, colors::white)) << what;
    EXPECT_EQ(reported, touched) << what;
    EXPECT_EQ(c.penPos(), l.to) << what;
  }
}

}  // namespace
}  // namespace tk
