#include "toolkit/error_dialog.h"

#include <algorithm>
#include <cmath>

#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace tk {
namespace {

constexpr int kPad = 16;
constexpr int kCaptionHeight = 22;
constexpr int kIcon = 32;
constexpr Color kPanel = rgb(0x1A, 0x1F, 0x22);
constexpr Color kCaptionBar = rgb(0x1E, 0x5F, 0x5A);

// A red disc with a white cross, drawn once.
Bitmap errorIcon() {
  Bitmap b(kIcon, kIcon, kPanel);
  const double r = kIcon / 2.0 - 1, c = kIcon / 2.0;
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
      // Both colours and the cover are never negative: adding a half rounds.
      auto mix = [cover](int f, int g) {
        return int(f * cover + g * (1 - cover) + 0.5);  // NOLINT(bugprone-incorrect-roundings)
      };
      Color col = rgb(mix(0xD0, red(kPanel)), mix(0x24, green(kPanel)), mix(0x24, blue(kPanel)));
      // The cross: two bars of half-width 2 along the diagonals, inside the disc.
      const double a = std::abs(dx - dy) / std::sqrt(2.0), bb = std::abs(dx + dy) / std::sqrt(2.0);
      if (d < r - 6 && (a < 2.0 || bb < 2.0)) col = colors::white;
      b.setPixel(x, y, col);
    }
  return b;
}

// A one-pixel outline around the whole dialog, painted beneath every other control.
class Outline : public Control {
 public:
  using Control::Control;
  void paint(Bitmap& frame, const Rect& clip) override {
    Canvas c(frame);
    c.setClip(clip);
    c.pen = {kCaptionBar, 1};
    c.brush.clear = true;
    c.Rectangle(left(), top(), right(), bottom());
  }
};

}  // namespace

ErrorDialog::ErrorDialog(Application& app) : Form(app, "ErrorBox", {320, 130}) {
  color = kPanel;
  keyPreview = true;
  outline_ = &add<Outline>("Outline", Rect::fromSize(0, 0, 320, 130));
  caption_ = &add<Label>("Caption", Rect::fromSize(0, 0, 320, kCaptionHeight));
  caption_->color = kCaptionBar;
  caption_->font = {"Verdana", 0, 13, true, colors::white};
  icon_ = &add<Image>("Icon", Rect::fromSize(kPad, kCaptionHeight + kPad, kIcon, kIcon));
  icon_->setPicture(Picture(errorIcon(), PictureFormat::Bitmap));
  text_ = &add<Label>("Text", Rect::fromSize(kPad * 2 + kIcon, kCaptionHeight + kPad + 8, 200, 16));
  text_->transparent = true;
  text_->font = {"Verdana", 0, 12, false, rgb(0xE0, 0xE0, 0xE0)};
  ok_ = &add<Button>("OK", Rect::fromSize(0, 0, 75, 23), "OK");
  ok_->font = {"Verdana", 0, 12, true, colors::white};
  ok_->onClick = [this] { dismiss(); };
  // On the key's character, not its press: the character comes after the press, and with the
  // box gone it would reach the window behind it (where Esc may end the program).
  onKeyPress = [this](char32_t ch) {
    if (ch == 13 || ch == 27) dismiss();
  };
}

void ErrorDialog::present(const std::string& caption, const std::string& text) {
  caption_->setCaption("  " + caption);
  text_->setCaption(text);
  // This canvas only measures and never draws, so the frame behind the const_cast stays unchanged.
  Canvas measure(const_cast<Bitmap&>(frame()));
  measure.font = text_->font;
  const int textW = std::max(120, measure.TextWidth(text));
  // Three pads and the icon take 80 pixels beside the text: a 300-pixel text gives a width of 380,
  // a short one is raised to 260, and a very long one stops at 1000.
  const int w = std::min(std::max(kPad * 3 + kIcon + textW, 260), 1000);
  const int h = kCaptionHeight + kPad + kIcon + kPad + 23 + kPad;
  setClientSize({w, h});
  caption_->setSize(w, kCaptionHeight);
  outline_->setSize(w, h);
  text_->setSize(w - (kPad * 3 + kIcon), 16);
  ok_->setBounds(Rect::fromSize((w - 75) / 2, h - kPad - 23, 75, 23));
  const Form* main = app().mainForm();
  const Rect d = app().backend().displayBounds();
  // The middle of the primary display serves when there is no visible main form to centre on.
  Point at{d.left + (d.width() - w) / 2, d.top + (d.height() - h) / 2};
  if (main && main != this && main->visible()) {
    const Point m = main->position();
    at = {m.x + (main->width() - w) / 2, m.y + (main->height() - h) / 2};
  }
  centerOnFirstShow = false;
  setPosition(at);
  show();
}

void ErrorDialog::dismiss() {
  // A second call while hidden does nothing, so onDismiss runs once per showing. The form is
  // hidden first, so the handler finds it already closed.
  if (!visible()) return;
  hide();
  if (onDismiss) onDismiss();
}

}  // namespace tk
