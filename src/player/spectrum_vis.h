#pragma once
// The bar analyser: 65 one-pixel bars with falling peak marks, drawn off-screen and copied to
// its target in one call (only the rows that changed), so the visible area never shows half a
// frame.
#include <array>

#include "toolkit/canvas.h"

namespace artpack {

// One frame of FFT magnitudes as the engine hands them over (512 filled, one spare).
using FftFrame = std::array<float, 513>;

class TSpectrum {
 public:
  TSpectrum(int Width, int Height);

  tk::Bitmap Buffer;
  tk::Color BackColor = tk::colors::black;
  int MaxHeight = 50;
  tk::Color BarColor = tk::colors::gray;
  tk::Color PeakColor = tk::colors::white;
  int Step = 1;
  bool ClearBack = true;
  int PeakFall = 1;
  int BarFall = 10;
  int BarWidth = 1;
  bool DrawPeaks = true;
  std::array<int, 129> Peaks{};
  std::array<int, 129> Bars{};

  // Advances the peaks and bars by one frame, renders them with the offsets X and Y and
  // copies the result onto Target at (0, 0).
  void Draw(tk::Canvas& Target, const FftFrame& Frame, int X, int Y);

  static constexpr int kBars = 65;

 private:
  tk::Canvas canvas_;
};

}  // namespace artpack
