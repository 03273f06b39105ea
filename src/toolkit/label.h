#pragma once
// A one-line text label of fixed size: text from the left edge, cut at the right edge, on an
// opaque or transparent background.
#include <memory>

#include "toolkit/canvas.h"
#include "toolkit/control.h"
#include "toolkit/font.h"
#include "toolkit/frame_lease.h"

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
// first drawing it shows what lies beneath. With drawsInFrame it draws straight into its
// window's frame wherever the form lets it own that part (as a picture box does, see
// Image), and what it draws is not copied again to be shown.
class PaintBox : public Control {
 public:
  PaintBox(Form& form, std::string name, Rect bounds);
  bool drawsInFrame = false;
  Canvas& canvas();
  void paint(Bitmap& frame, const Rect& clip) override;
  bool opaqueOver(const Rect& area) const override { return drawn_ && bounds().covers(area); }
  void returnFramePixels() override;
  bool ownsFrameArea() const override;
  // It keeps no picture of what was drawn on it: after a repaint of the window it shows what
  // lies beneath until the next drawing, which covers the whole box again.
  void windowRepainted() override;

 private:
  // Before each drawing: into the frame (drawsInFrame) or out of it when it is no longer ours.
  void followFrame();
  void leaveFrame();
  void boundsChanged() override { leaveFrame(); }

  Bitmap surface_;  // a view of the frame while lease_ is held
  FrameLease lease_;
  std::unique_ptr<Canvas> canvas_;
  bool drawn_ = false;
};

}  // namespace tk
