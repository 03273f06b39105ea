#include "toolkit/image.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "toolkit/application.h"
#include "toolkit/backend.h"
#include "toolkit/form.h"
#include "toolkit/scale.h"

namespace tk {

Rect layoutPicture(int w, int h, int cw, int ch, bool stretch, bool proportional, bool center) {
  int dw = w, dh = h;
  if (stretch || (proportional && (w > cw || h > ch))) {
    if (proportional && w > 0 && h > 0) {
      // trunc(c / r) and trunc(c * r) with r = w / h, in exact integers: a double quotient
      // that should be whole can land just below it and lose a pixel.
      const auto scaleBy = [](int c, int num, int den) { return int(int64_t(c) * num / den); };
      if (w > h) {
        dw = cw;
        dh = scaleBy(cw, h, w);
        if (dh > ch) {
          dh = ch;
          dw = scaleBy(ch, w, h);
        }
      } else {
        dh = ch;
        dw = scaleBy(ch, w, h);
        if (dw > cw) {
          dw = cw;
          dh = scaleBy(cw, h, w);
        }
      }
    } else {
      dw = cw;
      dh = ch;
    }
  }
  int x = 0, y = 0;
  if (center) {
    x = (cw - dw) / 2;  // C++ division truncates toward zero, like div
    y = (ch - dh) / 2;
  }
  return Rect::fromSize(x, y, dw, dh);
}

Image::Image(Form& form, std::string name, Rect bounds) : Control(form, std::move(name), bounds) {}

Image::~Image() = default;

void Image::setAutoSize(bool on) {
  autoSize = on;
  applyAutoSize();
}

void Image::setStretch(bool on) {
  stretch = on;
  invalidate();
}

void Image::applyAutoSize() {
  if (autoSize && !picture_.empty()) setSize(picture_.width(), picture_.height());
}

void Image::setPicture(const Picture& picture) {
  picture_ = picture;
  own_.reset();
  layer_ = nullptr;
  blankShown_ = false;
  ++version_;
  startAnimation();
  applyAutoSize();
  invalidate();
}

void Image::startAnimation() {
  animationFrame_ = 1;
  animation_ = picture_.source() ? picture_.source()->animate() : nullptr;
  if (!animation_) {
    if (animationTimer_) animationTimer_->setEnabled(false);
    return;
  }
  if (!animationTimer_) {
    animationTimer_ =
        std::make_unique<Timer>(form().app(), name() + ".animation", animation_->delayMs(), false);
    animationTimer_->onTimer = [this] { nextAnimationFrame(); };
  }
  animationTimer_->setEnabled(false);  // a new picture starts its first frame's full delay
  animationTimer_->setInterval(animation_->delayMs());
  animationTimer_->setEnabled(true);
}

void Image::nextAnimationFrame() {
  // Frames move on only while they can be seen; a hidden or covered window keeps its place.
  if (!form().visible() || !visible() || form().app().coveredByFullScreen(&form())) return;
  if (!animation_->advance()) {
    animationTimer_->setEnabled(false);
    return;
  }
  ++animationFrame_;
  ++version_;
  animationTimer_->setInterval(animation_->delayMs());
  invalidate();
}

const Layer* Image::layer() const {
  // Shown as they are: the box's own pixels, filling it, opaque and still.
  if (!layer_ || own_ != picture_.shared() || transparent || animation_ || own_->hasAlpha())
    return nullptr;
  return pictureRect() == bounds() ? layer_ : nullptr;
}

std::shared_ptr<Bitmap> Image::ownPixels(Size size) {
  layer_ = nullptr;
  if (!layered) return std::make_shared<Bitmap>(size.w, size.h, colors::white);
  std::shared_ptr<Layer> layer = form().app().backend().createLayer(form().windowId(), size);
  layer_ = layer.get();
  Bitmap* pixels = &layer->pixels();
  // Whoever holds these pixels (the box, a picture taken from it) holds the layer.
  return {std::move(layer), pixels};
}

void Image::makePixelsWritable() {
  if (!picture_.empty() && picture_.format() != PictureFormat::Bitmap)
    throw std::runtime_error("Can only modify an image if it contains a bitmap");
  // Our own pixels are referenced by own_ and by picture_; a third holder is another picture.
  const bool ours = own_ && own_ == picture_.shared() && own_.use_count() <= 2;
  // A box made layered since it got its pixels moves them into a layer.
  const bool intoLayer = ours && layered && !layer_ && !own_->hasAlpha();
  if (!ours || intoLayer) {
    std::shared_ptr<Bitmap> fresh;
    if (picture_.empty()) {
      blankShown_ = true;
      fresh = ownPixels({width(), height()});
    } else if (const Bitmap& from = picture_.bitmap(); !layered || from.hasAlpha()) {
      layer_ = nullptr;  // a layer holds opaque pixels only
      fresh = std::make_shared<Bitmap>(from);
    } else {
      fresh = ownPixels(from.size());
      for (int y = 0; y < from.height(); ++y)
        std::copy(from.row(y), from.row(y) + from.width(), fresh->row(y));
    }
    own_ = std::move(fresh);
    picture_ = Picture(std::shared_ptr<const Bitmap>(own_), PictureFormat::Bitmap);
  }
  canvas_->retarget(*own_);
}

Canvas& Image::canvas() {
  if (!canvas_) {
    // The canvas needs a target from the start; makePixelsWritable gives it the real one.
    static Bitmap placeholder;
    canvas_.emplace(placeholder);
    canvas_->beforeWrite = [this] { makePixelsWritable(); };
    canvas_->onChange = [this](const Rect& changed) {
      ++version_;  // pixels changed: a cached scaled copy is stale
      const Rect dest = pictureRect();
      if (blankShown_ || dest.size() != picture_.size()) {
        blankShown_ = false;
        invalidate();
      } else {
        invalidate(changed.offset(dest.left, dest.top));
      }
    };
  }
  // Drawing on a decoded picture fails here already, and an empty box gets its bitmap now.
  makePixelsWritable();
  return *canvas_;
}

Rect Image::pictureRect() const {
  if (picture_.empty()) return {};
  return layoutPicture(picture_.width(), picture_.height(), width(), height(), stretch,
                       proportional, center)
      .offset(left(), top());
}

const Bitmap& Image::scaledFor(Size size) {
  if (!scaled_ || scaledVersion_ != version_ || scaled_->size() != size) {
    scaled_ = animation_ ? animation_->frame(size) : picture_.pixelsAt(size);
    scaledVersion_ = version_;
  }
  return *scaled_;
}

const Layer* Image::sharpLayer(int scale, Rect& place) {
  // Only a still picture shown reduced holds more than its painting enlarged; one drawn on
  // changes too often to be made twice.
  if (scale <= 1 || picture_.empty() || transparent || animation_ || own_) return nullptr;
  const Rect dest = pictureRect();
  if (dest.empty() || (dest.width() >= picture_.width() && dest.height() >= picture_.height()))
    return nullptr;
  const Size size{dest.width() * scale, dest.height() * scale};
  if (!sharp_ || sharpVersion_ != version_ || sharp_->size() != size || sharp_->scale() != scale) {
    sharp_.reset();
    if (const std::shared_ptr<const Bitmap> pixels = picture_.pixelsAt(size);
        pixels->size() == size && !pixels->hasAlpha())
      sharp_ = std::make_unique<Layer>(Bitmap(*pixels), scale);
    sharpVersion_ = version_;
  }
  if (!sharp_) return nullptr;
  place = dest;
  return sharp_.get();
}

bool Image::opaqueOver(const Rect& area) const {
  if (picture_.empty() || transparent || animation_) return false;
  const Rect dest = pictureRect();
  // What is known of the pixels shown, without making any: a plain picture's own, a decoded
  // one's once painted at this size.
  const bool knownScaled = scaled_ && scaledVersion_ == version_ && scaled_->size() == dest.size();
  const Bitmap* shown = picture_.shared() ? picture_.shared().get()
                        : knownScaled     ? scaled_.get()
                                          : nullptr;
  if (!shown || shown->hasAlpha()) return false;
  return dest.intersect(bounds()).covers(area);
}

void Image::paint(Bitmap& frame, const Rect& clip) {
  if (picture_.empty()) return;
  const Rect dest = pictureRect();
  const Rect area = dest.intersect(clip).intersect(bounds()).intersect(frame.bounds());
  if (area.empty()) return;
  // Plain pixels at their own size are drawn as they are; everything else goes through the
  // picture, which makes them at the size shown.
  const bool plain = picture_.shared() && !animation_ && dest.size() == picture_.size();
  const Bitmap& src = plain ? picture_.bitmap() : scaledFor(dest.size());
  const bool keyed = transparent;
  const Color key = keyed ? picture_.bitmap().pixel(0, picture_.height() - 1) : 0;
  const bool alpha = src.hasAlpha();
  for (int y = area.top; y < area.bottom; ++y) {
    const Color* s = src.row(y - dest.top);  // column x of the frame is s[x - dest.left]
    Color* d = frame.row(y);
    if (!keyed && !alpha) {
      std::copy(s + (area.left - dest.left), s + (area.right - dest.left), d + area.left);
      continue;
    }
    for (int x = area.left; x < area.right; ++x) {
      const Color c = s[x - dest.left];
      if (keyed && c == key) continue;
      const int a = alpha ? src.alphaAt(x - dest.left, y - dest.top) : 255;
      if (a == 255) {
        d[x] = c;
      } else if (a > 0) {
        const Color b = d[x];
        auto mix = [a](int f, int g) { return (f * a + g * (255 - a) + 127) / 255; };
        d[x] = rgb(mix(red(c), red(b)), mix(green(c), green(b)), mix(blue(c), blue(b)));
      }
    }
  }
}

}  // namespace tk
