/*
 * Draws a spectrum into a 129 by 57 bitmap and checks both the pixels and the stored bar and peak
 * heights. Tests put magnitudes into the FFT frame, draw and compare. Heights persist in the
 * spectrum between draws, so the number and order of draws decide the result.
 */
#include <gtest/gtest.h>

#include "player/spectrum_vis.h"

namespace artpack {
namespace {

class SpectrumTest : public testing::Test {
 protected:
  TSpectrum spectrum{129, 57};
  tk::Bitmap target{129, 57, tk::colors::silver};
  tk::Canvas canvas{target};
  FftFrame frame{};

  void draw() { spectrum.Draw(canvas, frame, 1, -2); }
  void setAll(float v) {
    frame.fill(0);
    for (int i = 5; i <= 69; ++i) frame[i] = v;
  }
};

TEST_F(SpectrumTest, SilenceGivesARowOfPeakDotsOnBlack) {
  draw();
  for (int y = 0; y < 57; ++y)
    for (int x = 0; x < 129; ++x) {
      // Bars stand in the odd columns and height 0 is row 55, so silence leaves dots at (1,55),
      // (3,55) and so on.
      const bool dot = y == 55 && x % 2 == 1;
      ASSERT_EQ(target.pixel(x, y), dot ? tk::colors::white : tk::colors::black) << x << "," << y;
    }
}

TEST_F(SpectrumTest, MagnitudeScalesTo50PixelsAndIsCapped) {
  // Height is the absolute magnitude times 500, truncated and capped at 50: 0.0999 gives 49.95, so
  // 49.
  const std::pair<float, int> cases[] = {{0.1f, 50}, {0.5f, 50}, {-0.2f, 50}, {0.0019f, 0},
                                         {0.002f, 1}, {0.05f, 25}, {0.0999f, 49}};
  for (auto [magnitude, height] : cases) {
    // A spectrum carried over from the 50s before it would show 40 for 0.0019, still sinking,
    // instead of 0.
    TSpectrum fresh(129, 57);
    setAll(magnitude);
    fresh.Draw(canvas, frame, 1, -2);
    EXPECT_EQ(fresh.Bars[0], height) << magnitude;
    EXPECT_EQ(fresh.Peaks[0], height) << magnitude;
  }
}

TEST_F(SpectrumTest, BarsFallFastPeaksSlowly) {
  setAll(0.1f);
  draw();
  frame.fill(0);
  std::vector<int> bars, peaks;
  for (int f = 0; f < 50; ++f) {
    draw();
    bars.push_back(spectrum.Bars[3]);
    peaks.push_back(spectrum.Peaks[3]);
  }
  EXPECT_EQ(std::vector<int>(bars.begin(), bars.begin() + 6), (std::vector<int>{40, 30, 20, 10, 0, 0}));
  EXPECT_EQ(peaks[0], 49);
  EXPECT_EQ(peaks[48], 1);
  EXPECT_EQ(peaks[49], 0);
}

TEST_F(SpectrumTest, AnEqualValueSetsOnlyASmallerOneLetsItSink) {
  setAll(0.06f);  // 30
  draw();
  draw();
  EXPECT_EQ(spectrum.Bars[0], 30);
  EXPECT_EQ(spectrum.Peaks[0], 30);
  setAll(0.058f);  // 29
  draw();
  // The bar drops a full 10 from 30, past the new 29, while the peak drops 1.
  EXPECT_EQ(spectrum.Bars[0], 20);
  EXPECT_EQ(spectrum.Peaks[0], 29);
}

TEST_F(SpectrumTest, BarAndPeakPixels) {
  setAll(0.0f);
  frame[5] = 0.02f;  // bar 0 at 10
  draw();
  // Bar 0 in column 1 from row 45 down to row 54; its peak under the bar.
  for (int y = 0; y < 57; ++y) {
    const tk::Color expected = (y >= 45 && y <= 54) ? tk::colors::gray : tk::colors::black;
    EXPECT_EQ(target.pixel(1, y), expected) << y;
  }
  frame[5] = 0.0f;
  draw();
  EXPECT_EQ(target.pixel(1, 55 - 9), tk::colors::white);  // the peak mark, sunk by one
  EXPECT_EQ(target.pixel(1, 54), tk::colors::black);      // the bar has sunk to 0
}

}  // namespace
}  // namespace artpack
