// The transport buttons of the main window: the player does the work; the window shows the
// title, keeps the music list's selection in step and clears the analyser on stop.
#include "main/catalogue.h"
#include "main/form1.h"
#include "toolkit/canvas.h"

namespace artpack {

void TForm1::SetNowPlaying(const std::string& title) {
  currentsong->setCaption(title + std::string(kSpacesAfterTitle, ' '));
  TickerDelay = 0;
}

void TForm1::StartPlayer() {
  Spectrum = std::make_unique<TSpectrum>(PaintFrame->width(), PaintFrame->height());
  player.StartPlayer(std::string(kThemeName));
}

void TForm1::btnplayClick() { player.btnplayClick(); }

void TForm1::btnpauseClick() { player.btnpauseClick(); }

void TForm1::btnstopClick() {
  if (!player.AudioReady) return;
  player.btnstopClick();
  tk::Canvas& c = PaintFrame->canvas();
  c.pen.color = tk::colors::black;
  c.brush.color = tk::colors::black;
  c.Rectangle(0, 0, PaintFrame->width(), PaintFrame->height());
}

void TForm1::btnnextClick() { player.btnnextClick(); }

void TForm1::btnprevClick() { player.btnprevClick(); }

}  // namespace artpack
