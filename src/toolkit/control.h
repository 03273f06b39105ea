#pragma once
// Base of every control on a Form: a rectangle in the form's client area with a cursor slot,
// visibility and the mouse handlers that the program attaches.
#include <functional>
#include <memory>
#include <string>

#include "toolkit/bitmap.h"
#include "toolkit/events.h"
#include "toolkit/layer.h"

namespace tk {

class Form;

class Control {
 public:
  Control(Form& form, std::string name, Rect bounds);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  Form& form() const { return form_; }

  Rect bounds() const { return bounds_; }
  int left() const { return bounds_.left; }
  int top() const { return bounds_.top; }
  int width() const { return bounds_.width(); }
  int height() const { return bounds_.height(); }
  int right() const { return bounds_.right; }
  int bottom() const { return bounds_.bottom; }
  void setBounds(const Rect& r);
  void setLeft(int x) { setBounds(Rect::fromSize(x, top(), width(), height())); }
  void setTop(int y) { setBounds(Rect::fromSize(left(), y, width(), height())); }
  void setSize(int w, int h) { setBounds(Rect::fromSize(left(), top(), w, h)); }

  bool visible() const { return visible_; }
  void setVisible(bool v);
  int cursor() const { return cursor_; }
  void setCursor(int slot);

  // Handlers the program attaches; positions are relative to the control's top-left corner.
  std::function<void()> onClick;
  std::function<void(MouseButton, Point)> onMouseDown;
  std::function<void(MouseButton, Point)> onMouseUp;
  std::function<void(Point)> onMouseMove;

  // Asks the form to compose this control's area again (or a part of it, form coordinates).
  void invalidate();
  void invalidate(const Rect& part);

  // --- used by Form ---
  // Paints the part `clip` (form coordinates, inside bounds()) into the form's frame.
  virtual void paint(Bitmap& frame, const Rect& clip) {}
  // True when paint() sets every pixel of `area` (form coordinates) without looking at what
  // lies beneath: the form then paints nothing under this control there.
  virtual bool opaqueOver(const Rect& area) const { return false; }
  // A windowed control (the list box) lies above every plain control.
  virtual bool windowed() const { return false; }
  virtual bool takesFocus() const { return false; }
  // The layer holding exactly what paint() would put over all of bounds(), opaque and at
  // its own size, or null: the form may then show that part from the layer instead of
  // composing it (Form::showsFromLayer).
  virtual const Layer* layer() const { return nullptr; }
  // A layer of the control's pixels at `scale` device pixels a side to each of the form's,
  // where they hold more than its painting enlarged (a picture shown reduced), and its place
  // (form coordinates); null where there is none. Asked on a full-screen form at a scale above
  // 1 only: the form shows it wherever no control lies above it.
  virtual const Layer* sharpLayer(int scale, Rect& place) {
    (void)scale, (void)place;
    return nullptr;
  }
  // The window is painted anew (Form::repaint, or the display lost its pixels): a control
  // without a painting of its own lets what lies beneath show again.
  virtual void windowRepainted() {}
  virtual void mouseDown(MouseButton b, Point p) {
    if (onMouseDown) onMouseDown(b, p);
  }
  virtual void mouseMove(Point p) {
    if (onMouseMove) onMouseMove(p);
  }
  virtual void mouseUp(MouseButton b, Point p) {
    if (onMouseUp) onMouseUp(b, p);
  }
  virtual void click() {
    if (onClick) onClick();
  }
  // Keyboard and wheel, for a control that has the focus; true when handled.
  virtual bool keyDown(Key key) { return false; }
  virtual void keyChar(char32_t ch) {}
  virtual bool wheel(int notches) { return false; }
  virtual void focusChanged(bool focused) {}

 protected:
  virtual void boundsChanged() {}

 private:
  Form& form_;
  std::string name_;
  Rect bounds_;
  bool visible_ = true;
  int cursor_ = 0;
};

}  // namespace tk
