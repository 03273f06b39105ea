/*
 * Checks that BuildSkinRegion turns a bitmap into rectangles that cover the pixels differing from
 * the key colour, which is the colour of the top-left pixel. Small pictures are spelled as rows of
 * letters by fromRows, and regionRows paints the returned rectangles back into rows of the same
 * size, so a case compares text with text. The embedded skin is checked by area and then pixel by
 * pixel.
 */
#include <gtest/gtest.h>

#include "case_name.h"
#include "main/embedded_pictures.h"
#include "main/skin_region.h"

namespace artpack {
namespace {

constexpr tk::Color K = tk::colors::magenta;

// Pixel set of a rectangle list, as strings ('#' inside).
std::vector<std::string> regionRows(const std::vector<tk::Rect>& rects, int w, int h) {
  std::vector<std::string> rows(h, std::string(w, '.'));
  for (const tk::Rect& r : rects)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        // A cell already painted means that two rectangles share a pixel, which the finished grid
        // alone would not show.
        EXPECT_EQ(rows[y][x], '.') << "overlapping rectangles at " << x << "," << y;
        rows[y][x] = '#';
      }
  return rows;
}

// The width comes from the first row, so there must be at least one row and all rows must be
// equally long. A letter without an entry in the table makes at() throw.
tk::Bitmap fromRows(const std::vector<std::string>& rows) {
  tk::Bitmap b(int(rows[0].size()), int(rows.size()));
  const std::map<char, tk::Color> colours = {{'K', K}, {'k', 0xFE00FF}, {'B', tk::colors::black},
                                             {'W', tk::colors::white}, {'g', 0xFF01FF}};
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) b.setPixel(int(x), int(y), colours.at(rows[y][x]));
  return b;
}

struct RegionCase {
  const char* what;
  std::vector<std::string> pixels;
  std::vector<std::string> inside;
  // One for each unbroken run of key pixels within a row: BWWB has two, WBWW and WWWB one each,
  // which makes 4. A row of KKK counts once.
  int subtractions;
};

class SkinRegionCases : public testing::TestWithParam<RegionCase> {};

TEST_P(SkinRegionCases, HoldsExactlyThePixelsThatDifferFromTheKey) {
  const RegionCase& c = GetParam();
  const auto result = BuildSkinRegion(fromRows(c.pixels));
  EXPECT_EQ(regionRows(result.rects, int(c.pixels[0].size()), int(c.pixels.size())), c.inside) << c.what;
  EXPECT_EQ(result.subtractions, c.subtractions) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SkinRegionCases,
    testing::Values(
        RegionCase{"a black top-left pixel cuts every black pixel",
                   {"BWWB", "WBWW", "WWWB"}, {".##.", "#.##", "###."}, 4},
        RegionCase{"one step off in one channel stays inside",
                   {"KkgK", "KKKK"}, {".##.", "...."}, 3},
        RegionCase{"key colour to the right end loses the last column",
                   {"KWWWW", "WWKKK", "WWWWK"}, {".####", "##...", "####."}, 3},
        RegionCase{"a fully keyed row goes completely",
                   {"KWK", "KKK", "WWW"}, {".#.", "...", "###"}, 3}),
    testing_support::NamedByWhat());

TEST(SkinRegion, OurSkinKeepsExactlyItsNonKeyPixels) {
  const tk::Picture skin = EmbeddedPicture("skin.bmp");
  ASSERT_FALSE(skin.empty()) << "the skin is not embedded";
  const tk::Bitmap& b = skin.bitmap();
  const auto result = BuildSkinRegion(b);
  long long inRegion = 0;
  for (const tk::Rect& r : result.rects) inRegion += 1LL * r.width() * r.height();
  long long nonKey = 0, keyed = 0;
  const tk::Color key = b.pixel(0, 0);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) (b.pixel(x, y) == key ? keyed : nonKey)++;
  EXPECT_EQ(inRegion, nonKey);
  // Ties the skin to 480000 pixels in all, so a skin of another area fails here.
  EXPECT_EQ(inRegion + keyed, 800LL * 600);
  // Every pixel of every rectangle differs from the key colour.
  for (const tk::Rect& r : result.rects)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ASSERT_NE(b.pixel(x, y), key);
}

}  // namespace
}  // namespace artpack
