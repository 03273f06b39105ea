#include "toolkit/image.h"

#include <cstdint>
#include <stdexcept>

#include "toolkit/application.h"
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
  lease_ = FrameLease();  // the frame's part is composed from the new picture
  snapshot_ = Picture();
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

const Picture& Image::picture() const {
  if (!lease_.held()) return picture_;
  if (snapshotVersion_ != version_ || !lease_.alive(form())) {
    // NOTE: a view of replaced frame pixels points at freed memory: what it held is gone.
    snapshot_ = Picture(
        lease_.alive(form()) ? Bitmap(*own_) : Bitmap(own_->width(), own_->height(), colors::white),
        PictureFormat::Bitmap);
    snapshotVersion_ = version_;
  }
  return snapshot_;
}

void Image::enterFrame() {
  if (!own_ || transparent || own_->hasAlpha() || pictureRect() != bounds()) return;
  std::optional<Bitmap> view = lease_.take(*this, *own_);
  if (!view) return;
  own_ = std::make_shared<Bitmap>(std::move(*view));
  picture_ = Picture(std::shared_ptr<const Bitmap>(own_), PictureFormat::Bitmap);
  ++version_;
}

void Image::leaveFrame() {
  if (!lease_.held()) return;
  snapshot_ = Picture();
  own_ = std::make_shared<Bitmap>(lease_.giveBack(*this, *own_));
  picture_ = Picture(std::shared_ptr<const Bitmap>(own_), PictureFormat::Bitmap);
  ++version_;
}

void Image::returnFramePixels() { leaveFrame(); }

bool Image::ownsFrameArea() const { return lease_.alive(form()); }

void Image::boundsChanged() { leaveFrame(); }

void Image::makePixelsWritable() {
  if (!picture_.empty() && picture_.format() != PictureFormat::Bitmap)
    throw std::runtime_error("Can only modify an image if it contains a bitmap");
  // Whether another control now lies over the box the form sees to before it composes.
  if (lease_.held() && (!lease_.current(form()) || pictureRect() != bounds() || transparent))
    leaveFrame();
  // Our own pixels are referenced by own_ and by picture_; a third holder is another picture.
  const bool ours = own_ && own_ == picture_.shared() && own_.use_count() <= 2;
  if (!ours) {
    if (picture_.empty()) blankShown_ = true;
    own_ = picture_.empty() ? std::make_shared<Bitmap>(width(), height(), colors::white)
                            : std::make_shared<Bitmap>(picture_.bitmap());
    picture_ = Picture(std::shared_ptr<const Bitmap>(own_), PictureFormat::Bitmap);
    lease_ = FrameLease();
  }
  if (drawsInFrame && !lease_.held()) enterFrame();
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

std::shared_ptr<const Bitmap> Image::sharpPixels(int scale, Rect& rect) {
  // Only a still picture shown reduced holds more than its painting enlarged; one drawn on
  // changes too often to be made twice.
  if (scale <= 1 || picture_.empty() || transparent || animation_ || own_) return nullptr;
  const Rect dest = pictureRect();
  if (dest.empty() || (dest.width() >= picture_.width() && dest.height() >= picture_.height()))
    return nullptr;
  const Size size{dest.width() * scale, dest.height() * scale};
  if (!sharp_ || sharpVersion_ != version_ || sharp_->size() != size) {
    sharp_ = picture_.pixelsAt(size);
    sharpVersion_ = version_;
  }
  if (sharp_->size() != size || sharp_->hasAlpha()) return nullptr;
  rect = dest;
  return sharp_;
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
  if (lease_.held() && !lease_.alive(form())) leaveFrame();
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
  // Drawn in the frame already: these are the very pixels.
  if (src.row(area.top - dest.top) + (area.left - dest.left) == frame.row(area.top) + area.left)
    return;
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
