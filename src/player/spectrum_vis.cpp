#include "player/spectrum_vis.h"

#include <cmath>

namespace artpack {

TSpectrum::TSpectrum(int Width, int Height)
    : Buffer(Width, Height, tk::colors::black), canvas_(Buffer) {}

void TSpectrum::Draw(tk::Canvas& Target, const FftFrame& Frame, int X, int Y) {
  const int W = Buffer.width(), H = Buffer.height();
  tk::Canvas& c = canvas_;
  if (ClearBack) {
    c.pen.color = BackColor;
    c.brush = {BackColor, false};
    c.Rectangle(0, 0, W, H);
  }
  c.pen.color = BarColor;
  for (int i = 0; i < kBars; ++i) {
    const int x = X + i * (BarWidth + 1);
    // Single-precision product, truncated toward zero.
    int v = static_cast<int>(std::fabs(Frame[i * Step + 5]) * 500.0f);
    if (v > MaxHeight) v = MaxHeight;
    Peaks[i] = v < Peaks[i] ? Peaks[i] - PeakFall : v;
    Bars[i] = v < Bars[i] ? Bars[i] - BarFall : v;
    if (Peaks[i] < 0) Peaks[i] = 0;
    if (Bars[i] < 0) Bars[i] = 0;
    if (DrawPeaks) {
      c.pen.color = PeakColor;
      c.MoveTo(x, Y + H - Peaks[i]);
      c.LineTo(x + BarWidth, Y + H - Peaks[i]);
    }
    c.pen.color = BarColor;
    c.brush = {BarColor, false};
    c.Rectangle(x, Y + H - Bars[i], x + BarWidth, Y + H);
  }
  // Most rows stay as they were from one frame to the next (the empty top, quiet bands).
  Target.CopyChangedRows(0, 0, Buffer, {0, 0, W, H});
}

}  // namespace artpack
