// A decoded file as a picture source: it keeps the file's bytes and decodes them again at a
// new size only when no rendering it already holds is large enough to reduce from.
#include <algorithm>
#include <memory>
#include <vector>

#include "media/decode_support.h"
#include "media/picture_decoder.h"
#include "toolkit/scale.h"

namespace media {
namespace {

using Bytes = std::vector<uint8_t>;

class FilePicture : public tk::PictureSource {
 public:
  FilePicture(std::shared_ptr<const Bytes> bytes, const detail::Codec& codec, tk::Size fit)
      : bytes_(std::move(bytes)), codec_(codec), natural_(codec.size(*bytes_)) {
    // The first decode is the only one whose errors reach the caller.
    // A very thin picture may be shown zero pixels high; it is still decoded, one pixel so.
    tk::Size first = fittedSize(natural_, fit);
    first = {std::max(first.w, 1), std::max(first.h, 1)};
    keep(std::make_shared<const tk::Bitmap>(codec_.decodeAt(*bytes_, first)));
  }

  tk::Size size() const override { return natural_; }

  std::shared_ptr<const tk::Bitmap> render(tk::Size size) const override {
    if (last_ && last_->size() == size) return last_;
    if (largest_ && largest_->size() == size) return largest_;
    if (size.w <= 0 || size.h <= 0) return std::make_shared<const tk::Bitmap>();
    if (!canReduceFromLargest(size)) {
      try {
        return keep(std::make_shared<const tk::Bitmap>(codec_.decodeAt(*bytes_, size)));
      } catch (const std::exception&) {
        // Decoded once already, so this is a size over the budget: make do with what we hold.
      }
    }
    if (!largest_)
      return keep(std::make_shared<const tk::Bitmap>(size.w, size.h, tk::colors::black));
    return keep(std::make_shared<const tk::Bitmap>(tk::scalePicture(*largest_, size.w, size.h)));
  }

  std::unique_ptr<tk::PictureAnimation> animate() const override {
    return codec_.animate ? codec_.animate(bytes_, natural_) : nullptr;
  }

 private:
  // A reduction of a larger rendering looks as good as a fresh decode; natural size does not
  // come from anything smaller.
  bool canReduceFromLargest(tk::Size size) const {
    return largest_ && largest_->width() >= size.w && largest_->height() >= size.h &&
           (size != natural_ || largest_->size() == natural_);
  }

  const std::shared_ptr<const tk::Bitmap>& keep(std::shared_ptr<const tk::Bitmap> b) const {
    if (!largest_ ||
        int64_t(b->width()) * b->height() > int64_t(largest_->width()) * largest_->height())
      largest_ = b;
    last_ = std::move(b);
    return last_;
  }

  std::shared_ptr<const Bytes> bytes_;
  const detail::Codec& codec_;
  tk::Size natural_;
  // The largest rendering made so far, and the last one asked for.
  mutable std::shared_ptr<const tk::Bitmap> largest_, last_;
};

}  // namespace

std::shared_ptr<const tk::PictureSource> openPicture(std::shared_ptr<const Bytes> bytes,
                                                     FileType type, tk::Size fit) {
  return std::make_shared<const FilePicture>(std::move(bytes), detail::codecFor(type), fit);
}

}  // namespace media
