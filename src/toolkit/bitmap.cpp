#include "toolkit/bitmap.h"

#include <algorithm>

#include "toolkit/prefault.h"

namespace tk {

Bitmap::Bitmap(int width, int height, Color fill)
    : w_(width > 0 ? width : 0), h_(height > 0 ? height : 0) {
  const size_t count = size_t(w_) * h_;
  px_.reserve(count);
  prefaultLarge(px_.data(), count * sizeof(Color));
  px_.assign(count, fill);
}

void Bitmap::resize(int width, int height, Color fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<Color> px(size_t(width) * height, fill);
  std::vector<uint8_t> alpha;
  if (!alpha_.empty()) alpha.assign(size_t(width) * height, 255);
  for (int y = 0; y < std::min(height, h_); ++y)
    for (int x = 0; x < std::min(width, w_); ++x) {
      px[size_t(y) * width + x] = px_[size_t(y) * w_ + x];
      if (!alpha.empty()) alpha[size_t(y) * width + x] = alpha_[size_t(y) * w_ + x];
    }
  w_ = width;
  h_ = height;
  px_ = std::move(px);
  alpha_ = std::move(alpha);
}

}  // namespace tk
