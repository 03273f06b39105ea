#pragma once
// A one-line text label of fixed size: text from the left edge, cut at the right edge, on an
// opaque or transparent background.
#include <memory>

#include "toolkit/canvas.h"
#include "toolkit/control.h"
#include "toolkit/font.h"

namespace tk {

class Label : public Control {
 public:
  Label(Form& form, std::string name, Rect bounds) : Control(form, std::move(name), bounds) {}

  const std::string& caption() const { return caption_; }
  void setCaption(std::string text);
  Font font;
  Color color = colors::black;  // background
  bool transparent = false;

  void paint(Bitmap& frame, const Rect& clip) override;
  bool opaqueOver(const Rect& area) const override { return !transparent && bounds().covers(area); }

 private:
  std::string caption_;
};

// A surface the program draws on directly. What was drawn stays until drawn over; before the
// first drawing it shows what lies beneath. With layered its surface is a layer of its window
// (Backend::createLayer), shown from there wherever the form may (as a picture box's, see
// Image): what it draws is then not copied again to be shown.
class PaintBox : public Control {
 public:
  PaintBox(Form& form, std::string name, Rect bounds);
  bool layered = false;
  Canvas& canvas();
  void paint(Bitmap& frame, const Rect& clip) override;
  bool opaqueOver(const Rect& area) const override { return drawn_ && bounds().covers(area); }
  const Layer* layer() const override { return drawn_ ? layer_.get() : nullptr; }
  // It keeps no picture of what was drawn on it: after a repaint of the window it shows what
  // lies beneath until the next drawing, which covers the whole box again.
  void windowRepainted() override;

 private:
  Bitmap& surface() { return layer_ ? layer_->pixels() : own_; }
  // Before each drawing: the surface moves into a layer once the box is layered.
  void followLayer();

  Bitmap own_;                    // the surface, until it is in a layer
  std::shared_ptr<Layer> layer_;  // the surface, once layered
  std::unique_ptr<Canvas> canvas_;
  bool drawn_ = false;
};

}  // namespace tk
