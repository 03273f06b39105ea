#include "toolkit/scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tk {
namespace {

// For each output pixel along one axis: the source pixels it reads and their weights
// (summing to 1), kept flat so the inner loops walk plain arrays.
struct AxisTaps {
  std::vector<int> first;   // first source index of output i
  std::vector<int> offset;  // where output i's weights start in `weight`; offset[n] = end
  std::vector<float> weight;

  int count(int i) const { return offset[i + 1] - offset[i]; }
  const float* weights(int i) const { return weight.data() + offset[i]; }
};

// Shrinking: output i covers source span [i * src / dst, (i + 1) * src / dst). Measured in
// units of 1/dst of a source pixel, every boundary is an integer, so coverage is exact.
AxisTaps areaTaps(int src, int dst) {
  AxisTaps t;
  t.offset.push_back(0);
  const int64_t s = src, d = dst;
  for (int64_t i = 0; i < d; ++i) {
    const int64_t lo = i * s, hi = (i + 1) * s;  // in 1/dst units
    const int64_t j0 = lo / d, j1 = (hi + d - 1) / d;
    t.first.push_back(int(j0));
    for (int64_t j = j0; j < j1; ++j) {
      const int64_t covered = std::min(hi, (j + 1) * d) - std::max(lo, j * d);
      t.weight.push_back(float(double(covered) / double(s)));
    }
    t.offset.push_back(int(t.weight.size()));
  }
  return t;
}

// Growing (or keeping the size): pixel centres line up, edges repeat the border pixel.
AxisTaps bilinearTaps(int src, int dst) {
  AxisTaps t;
  t.offset.push_back(0);
  const double ratio = double(src) / dst;
  for (int i = 0; i < dst; ++i) {
    const double u = std::clamp((i + 0.5) * ratio - 0.5, 0.0, double(src - 1));
    const int j = std::min(int(u), src - 1);
    const double f = u - j;
    t.first.push_back(j);
    t.weight.push_back(float(1.0 - f));
    if (j + 1 < src && f > 0) t.weight.push_back(float(f));
    t.offset.push_back(int(t.weight.size()));
  }
  return t;
}

AxisTaps tapsFor(int src, int dst) {
  return dst < src ? areaTaps(src, dst) : bilinearTaps(src, dst);
}

// One row of channel sums, planar so that the vertical pass vectorises.
struct Planes {
  explicit Planes(int n, bool alpha) : r(n), g(n), b(n), a(alpha ? n : 0) {}
  std::vector<float> r, g, b, a;
  bool empty = true;  // no share added yet: the next one is assigned, not added
};

// The row loops run in blocks of a fixed length so that the compiler vectorises them even
// under its cheapest cost model (-O2); the tail goes one pixel at a time.
constexpr int kBlock = 8;

// One source row as float planes, colours premultiplied by alpha (0..255) when there is one.
void unpackRow(const Color* __restrict px, const uint8_t* __restrict alpha, int n,
               float* __restrict r, float* __restrict g, float* __restrict b, float* __restrict a) {
  auto unpack = [&](int x0, int count) {
    for (int x = x0; x < x0 + count; ++x) {
      const Color p = px[x];
      const float m = alpha ? float(alpha[x]) : 1.f;
      r[x] = m * float((p >> 16) & 255);
      g[x] = m * float((p >> 8) & 255);
      b[x] = m * float(p & 255);
      if (alpha) a[x] = m;
    }
  };
  int x = 0;
  for (; x + kBlock <= n; x += kBlock) unpack(x, kBlock);
  unpack(x, n - x);
}

// sum = w * row, or sum += w * row once the sum has a first share.
void addWeighted(const float* __restrict row, int n, float w, bool first, float* __restrict sum) {
  if (first) {
    for (int x = 0; x < n; ++x) sum[x] = w * row[x];
  } else {
    for (int x = 0; x < n; ++x) sum[x] += w * row[x];
  }
}

// Below zero the clamp takes over, so adding a half rounds every value that counts.
int toByte(float v) {
  return std::clamp(int(v + 0.5f), 0, 255);  // NOLINT(bugprone-incorrect-roundings)
}

// Horizontal pass over one vertically filtered row, writing the output row.
void writeRow(const Planes& in, const AxisTaps& taps, int w, Color* out, uint8_t* alphaOut) {
  for (int x = 0; x < w; ++x) {
    const int j = taps.first[x], n = taps.count(x);
    const float* wt = taps.weights(x);
    float r = 0, g = 0, b = 0, a = 0;
    for (int k = 0; k < n; ++k) {
      r += wt[k] * in.r[j + k];
      g += wt[k] * in.g[j + k];
      b += wt[k] * in.b[j + k];
    }
    if (!alphaOut) {
      out[x] = rgb(toByte(r), toByte(g), toByte(b));
      continue;
    }
    for (int k = 0; k < n; ++k) a += wt[k] * in.a[j + k];
    const float unpremultiply = a > 1e-3f ? 1.f / a : 0.f;
    out[x] = rgb(toByte(r * unpremultiply), toByte(g * unpremultiply), toByte(b * unpremultiply));
    alphaOut[x] = uint8_t(toByte(a));
  }
}

}  // namespace

struct RowScaler::Taps : AxisTaps {
  explicit Taps(AxisTaps t) : AxisTaps(std::move(t)) {}
  int last(int i) const { return first[i] + count(i) - 1; }
};

struct RowScaler::Planes : tk::Planes {
  using tk::Planes::Planes;
};

RowScaler::RowScaler(Size source, Size target, bool alpha)
    : source_(source), target_(target), alpha_(alpha) {
  if (source.w <= 0 || source.h <= 0 || target.w <= 0 || target.h <= 0) {
    source_ = target_ = {0, 0};
    return;
  }
  across_ = std::make_unique<Taps>(tapsFor(source.w, target.w));
  down_ = std::make_unique<Taps>(tapsFor(source.h, target.h));
  out_ = Bitmap(target.w, target.h, colors::black);
  if (alpha) out_.alpha().assign(size_t(target.w) * target.h, 0);
}

RowScaler::~RowScaler() = default;

RowScaler::Planes& RowScaler::planesFor(int y) {
  const size_t at = size_t(y - nextOut_);
  if (open_.size() <= at) open_.resize(at + 1);
  if (!open_[at]) {
    if (spare_.empty()) {
      open_[at] = std::make_unique<Planes>(source_.w, alpha_);
    } else {
      open_[at] = std::move(spare_.back());
      spare_.pop_back();
    }
    open_[at]->empty = true;
  }
  return *open_[at];
}

void RowScaler::addRow(const Color* row, const uint8_t* alpha) {
  if (added_ >= source_.h) return;
  const int sy = added_++;
  if (source_ == target_) {  // nothing to resample: a plain copy
    std::copy(row, row + source_.w, out_.row(sy));
    if (alpha_) std::copy(alpha, alpha + source_.w, out_.alpha().data() + size_t(sy) * source_.w);
    return;
  }
  // Every output row whose vertical taps include this source row takes its share of it.
  bool unpacked = false;
  for (int y = nextOut_; y < target_.h && down_->first[y] <= sy; ++y) {
    if (sy > down_->last(y)) continue;
    if (!unpacked) {
      if (!row_) row_ = std::make_unique<Planes>(source_.w, alpha_);
      unpackRow(row, alpha_ ? alpha : nullptr, source_.w, row_->r.data(), row_->g.data(),
                row_->b.data(), row_->a.data());
      unpacked = true;
    }
    const float w = down_->weights(y)[sy - down_->first[y]];
    Planes& p = planesFor(y);
    const int n = source_.w;
    addWeighted(row_->r.data(), n, w, p.empty, p.r.data());
    addWeighted(row_->g.data(), n, w, p.empty, p.g.data());
    addWeighted(row_->b.data(), n, w, p.empty, p.b.data());
    if (alpha_) addWeighted(row_->a.data(), n, w, p.empty, p.a.data());
    p.empty = false;
  }
  emitReadyRows();
}

void RowScaler::emitReadyRows() {
  while (nextOut_ < target_.h && down_->last(nextOut_) < added_) {
    Planes& p = planesFor(nextOut_);
    writeRow(p, *across_, target_.w, out_.row(nextOut_),
             alpha_ ? out_.alpha().data() + size_t(nextOut_) * target_.w : nullptr);
    spare_.push_back(std::move(open_.front()));
    open_.erase(open_.begin());
    ++nextOut_;
  }
}

Bitmap RowScaler::finish(Color fill) {
  if (added_ < source_.h) {
    const std::vector<Color> row(size_t(source_.w), fill);
    const std::vector<uint8_t> opaque(alpha_ ? size_t(source_.w) : 0, 255);
    while (added_ < source_.h) addRow(row.data(), opaque.data());
  }
  open_.clear();
  spare_.clear();
  return std::move(out_);
}

Bitmap scalePicture(const Bitmap& src, int w, int h) {
  if (src.empty() || w <= 0 || h <= 0) return Bitmap();
  if (w == src.width() && h == src.height()) return src;
  const bool alpha = src.hasAlpha();
  RowScaler scaler(src.size(), {w, h}, alpha);
  for (int y = 0; y < src.height(); ++y)
    scaler.addRow(src.row(y), alpha ? src.alpha().data() + size_t(y) * src.width() : nullptr);
  return scaler.finish();
}

}  // namespace tk
