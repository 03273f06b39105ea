#pragma once
// A push button with a caption (used by our own dialogs).
#include "toolkit/control.h"
#include "toolkit/font.h"

namespace tk {

class Button : public Control {
 public:
  Button(Form& form, std::string name, Rect bounds, std::string caption)
      : Control(form, std::move(name), bounds), caption_(std::move(caption)) {}
  Font font;
  void paint(Bitmap& frame, const Rect& clip) override;
  void mouseDown(MouseButton b, Point p) override;
  void mouseUp(MouseButton b, Point p) override;

 private:
  std::string caption_;
  bool pressed_ = false;
};

}  // namespace tk
