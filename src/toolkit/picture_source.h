#pragma once
// Pictures whose pixels are made when they are needed, at the size they are shown: a decoded
// file keeps its bytes and decodes them reduced for a small box, or frame by frame when it is
// animated. The toolkit only asks; the picture decoders implement these.
#include <memory>

#include "toolkit/bitmap.h"

namespace tk {

// One run through an animation's frames, with a position of its own.
class PictureAnimation {
 public:
  virtual ~PictureAnimation() = default;
  // The current frame at exactly `size`.
  virtual std::shared_ptr<const Bitmap> frame(Size size) = 0;
  // How long the current frame stays on screen, in ms.
  virtual int delayMs() const = 0;
  // Moves on to the next frame; false once the animation has ended (the last frame stays).
  virtual bool advance() = 0;
};

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // The picture's natural size.
  virtual Size size() const = 0;
  // The picture at exactly `size` (at most its natural size). Never throws: what cannot be
  // decoded again comes out black.
  virtual std::shared_ptr<const Bitmap> render(Size size) const = 0;
  // A new run through the frames, or null for a still picture.
  virtual std::unique_ptr<PictureAnimation> animate() const { return nullptr; }
};

}  // namespace tk
