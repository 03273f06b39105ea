#pragma once
// Software drawing onto a Bitmap with a pen, a solid brush and a font.
//
// Rules: Rectangle(x1, y1, x2, y2) fills x1..x2-1 / y1..y2-1 with the brush and outlines
// that area with the pen (a wide pen is centred on the outline's pixels); FillRect uses the
// brush alone; LineTo leaves out its end point; TextOut fills the text cell with the brush
// (unless the brush is clear) and draws the text over it. Everything is clipped to the bitmap.
#include <functional>
#include <string_view>

#include "toolkit/bitmap.h"
#include "toolkit/font.h"

namespace tk {

struct Pen {
  Color color = colors::black;
  int width = 1;
};

struct Brush {
  Color color = colors::white;
  bool clear = false;  // no fill: text and rectangles leave the background alone
};

class Canvas {
 public:
  explicit Canvas(Bitmap& target) : bmp_(&target) {}

  Pen pen;
  Brush brush;
  Font font;

  void Rectangle(int x1, int y1, int x2, int y2);
  void FillRect(const Rect& r);
  void MoveTo(int x, int y) { pos_ = {x, y}; }
  void LineTo(int x, int y);
  void TextOut(int x, int y, std::string_view text);
  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;
  // Block copy: puts `src` (or its part `from`) onto this surface at (x, y).
  void Draw(int x, int y, const Bitmap& src);
  void CopyRect(int x, int y, const Bitmap& src, const Rect& from);
  // The same result as CopyRect, for a picture redrawn whole where little changes from one
  // time to the next: rows that hold the same pixels already are neither written nor
  // reported, so a copy that changes nothing reports nothing.
  void CopyChangedRows(int x, int y, const Bitmap& src, const Rect& from);
  void SetPixel(int x, int y, Color c);

  // Limits drawing to `r` (within the bitmap); an empty rectangle restores the whole bitmap.
  void setClip(const Rect& r) { clip_ = r; }
  Bitmap& bitmap() { return *bmp_; }
  Point penPos() const { return pos_; }
  // Called with the changed area after every drawing call, so the owner can repaint.
  std::function<void(const Rect&)> onChange;
  // For code that writes bitmap() directly (after prepareDirectWrite): reports the area.
  void prepareDirectWrite() { prepare(); }
  void markChanged(const Rect& r) { changed(r); }
  // Called before every drawing call: the owner may give the canvas other pixels (retarget)
  // first, e.g. to copy pixels it shares with another picture.
  std::function<void()> beforeWrite;
  void retarget(Bitmap& target) { bmp_ = &target; }

 private:
  void fill(Rect r, Color c);
  void prepare() {
    if (beforeWrite) beforeWrite();
  }
  void changed(const Rect& r);
  Rect area() const { return clip_.empty() ? bmp_->bounds() : clip_.intersect(bmp_->bounds()); }
  Bitmap* bmp_;
  Point pos_;
  Rect clip_;
};

}  // namespace tk
