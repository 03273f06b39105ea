#pragma once
// A picture box. It shows one picture by these rules, with w x h the picture's size and
// cw x ch the box's size:
//  - AutoSize: the box takes the picture's size.
//  - Stretch, or Proportional with a picture larger than the box in either direction: the
//    picture is scaled; with Proportional its aspect ratio is kept (see layoutPicture);
//    otherwise it keeps its natural size, so Proportional alone never enlarges.
//  - Center moves the picture by ((cw - width) div 2, (ch - height) div 2).
//  - Transparent leaves out the pixels of the picture's bottom-left colour.
// An empty box paints nothing. Drawing on an empty box first gives it a blank bitmap of its own
// size; a box holding a decoded picture (PNG, JPEG, GIF) cannot be drawn on.
// An animated picture plays while its window is shown, each box with its own frame position.
// With layered, the pixels drawn on the box are kept in a layer of its window
// (Backend::createLayer): wherever the form may show the box from there (the drawing fills the
// box exactly, nothing lies above it: Form::mayShowFromLayer) they reach the display as they
// are, not copied into the frame first.
#include <memory>
#include <optional>

#include "toolkit/canvas.h"
#include "toolkit/control.h"
#include "toolkit/picture.h"
#include "toolkit/timer.h"

namespace tk {

// Where a w x h picture lands in a cw x ch box (box coordinates).
Rect layoutPicture(int w, int h, int cw, int ch, bool stretch, bool proportional, bool center);

class Image : public Control {
 public:
  Image(Form& form, std::string name, Rect bounds);
  ~Image() override;

  bool autoSize = false;
  bool stretch = false;
  bool proportional = false;
  bool center = false;
  bool transparent = false;
  bool layered = false;
  void setAutoSize(bool on);
  void setStretch(bool on);

  // What the box shows; while it holds pixels of its own, those very pixels (a copy taken of
  // the picture shares them, and the box's next drawing copies them first).
  const Picture& picture() const { return picture_; }
  // The pixels that drawing on the box writes, while it holds them (null otherwise).
  const Bitmap* drawnPixels() const {
    return own_ && own_ == picture_.shared() ? own_.get() : nullptr;
  }
  // Gives the box this picture (a copy that shares the pixels).
  void setPicture(const Picture& picture);
  void clearPicture() { setPicture(Picture()); }
  bool hasPicture() const { return !picture_.empty(); }

  // The drawing surface of the box's own bitmap (see the class comment). Throws when the box
  // holds a decoded picture.
  Canvas& canvas();

  // The picture's place in form coordinates, as last laid out.
  Rect pictureRect() const;

  void paint(Bitmap& frame, const Rect& clip) override;
  bool opaqueOver(const Rect& area) const override;
  const Layer* layer() const override;
  // A picture shown reduced, made again for the device pixels it covers.
  const Layer* sharpLayer(int scale, Rect& place) override;
  // Changes with every new picture and every drawing on the box.
  uint64_t version() const { return version_; }

  // Frames of an animated picture shown so far (1 while it holds a still picture).
  int animationFrame() const { return animationFrame_; }

 private:
  void applyAutoSize();
  const Bitmap& scaledFor(Size size);
  void startAnimation();
  void nextAnimationFrame();
  // Before the canvas writes: gives the box pixels of its own (a blank bitmap of its size when
  // empty, a copy when another picture shares them) and points the canvas at them.
  void makePixelsWritable();
  // Writable pixels of `size`, in a layer when the box is layered (then in layer_).
  std::shared_ptr<Bitmap> ownPixels(Size size);

  Picture picture_;
  std::shared_ptr<Bitmap> own_;  // writable pixels while the box holds a plain bitmap
  // The layer that own_ lies in (own_ shares its ownership), or null.
  const Layer* layer_ = nullptr;
  // Created once and kept: callers may hold on to it across picture changes; its pen, brush
  // and font stay.
  std::optional<Canvas> canvas_;
  uint64_t version_ = 0;  // changes with every new picture and every drawing
  // A blank bitmap was just made: the first drawing shows all of it, not only what it drew.
  bool blankShown_ = false;
  uint64_t scaledVersion_ = ~uint64_t(0);
  std::shared_ptr<const Bitmap> scaled_;
  uint64_t sharpVersion_ = ~uint64_t(0);
  std::unique_ptr<Layer> sharp_;  // at the window's device size, for sharpLayer
  std::unique_ptr<PictureAnimation> animation_;
  std::unique_ptr<Timer> animationTimer_;
  int animationFrame_ = 1;
};

}  // namespace tk
