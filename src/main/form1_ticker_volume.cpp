// The now-playing ticker, the volume bar and the analyser's timer.
#include "main/form1.h"
#include "toolkit/canvas.h"
#include "toolkit/utf8.h"

namespace artpack {
namespace {

// Bytes of the first character of UTF-8 text (1 for a byte that starts no valid sequence), so
// the ticker moves whole characters of a title with accents.
size_t firstCharLength(const std::string& s) { return tk::nextUtf8(s, 0).length; }

}  // namespace

tk::StateFields TForm1::StateFields() const {
  return {tk::field("TickerDelay", TickerDelay), tk::field("VolumeDragging", VolumeDragging)};
}

// A new text stands still for 11 ticks, then moves one character left per tick, its start
// coming in again from the right.
void TForm1::Timer1Timer() {
  if (TickerDelay <= 10) {
    ++TickerDelay;
    return;
  }
  std::string text = currentsong->caption();
  if (text.empty()) return;
  const size_t n = firstCharLength(text);
  currentsong->setCaption(text.substr(n) + text.substr(0, n));
}

void TForm1::DrawVolumeBar(int X) {
  tk::Canvas& c = vcntrl->canvas();
  c.brush = {tk::colors::black, false};
  c.FillRect({0, 0, 100, 3});
  c.brush = {tk::colors::green, false};
  c.pen = {tk::colors::green, 4};
  c.Rectangle(0, 0, X, 4);
}

void TForm1::SetVolumeFromBar(int X) {
  DrawVolumeBar(X);
  player.SetVolume(X);
}

void TForm1::vcntrlMouseDown(tk::MouseButton button, tk::Point) {
  if (button == tk::MouseButton::Left) VolumeDragging = true;
}

void TForm1::vcntrlMouseMove(tk::Point p) {
  if (VolumeDragging) SetVolumeFromBar(p.x);
}

void TForm1::vcntrlMouseUp(tk::MouseButton button, tk::Point p) {
  if (button != tk::MouseButton::Left) return;
  VolumeDragging = false;
  SetVolumeFromBar(p.x);
}

// Draws the spectrum of what plays; a paused or stopped track leaves the last picture.
void TForm1::Timer2Timer() {
  const audio::Handle h = player.CurrentHandle();
  if (engine().BASS_ChannelIsActive(h) != 1 || !Spectrum) return;
  engine().BASS_ChannelGetData(h, fftFrame.data(), audio::kFft1024);
  Spectrum->Draw(PaintFrame->canvas(), fftFrame, 1, -2);
}

}  // namespace artpack
