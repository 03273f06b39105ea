// An animated GIF played frame by frame: a giflib reader stays open over the shared bytes and
// decodes each frame when the animation moves on to it; only the composed screen (plus the
// rectangle a "restore to previous" frame covers) and one frame's palette indices are held.
#include <utility>
#include <vector>

#include "media/decode_support.h"
#include "media/gif_file.h"
#include "media/gif_screen.h"
#include "media/picture_decoder.h"

namespace media::detail {
namespace {

using Bytes = std::vector<uint8_t>;

// Shorter delays are shown at 100 ms, as browsers do: such files were made for that.
constexpr int kShortestDelayMs = 20;
constexpr int kShortDelayShownMs = 100;

int shownDelayMs(int delayCs) {
  const int ms = delayCs * 10;
  return ms < kShortestDelayMs ? kShortDelayShownMs : ms;
}

class GifAnimation : public tk::PictureAnimation {
 public:
  GifAnimation(std::shared_ptr<const Bytes> bytes, tk::Size screen, tk::Color background,
               std::optional<int> loopCount)
      : bytes_(std::move(bytes)), screen_(screen, background) {
    // The loop count is how often the animation repeats after its first run; 0 = forever.
    if (loopCount) passesLeft_ = *loopCount == 0 ? kForever : *loopCount + 1;
  }

  // Shows the first frame; false when it cannot be read at all.
  bool start() { return startPass() && nextFrame(); }

  std::shared_ptr<const tk::Bitmap> frame(tk::Size size) override {
    if (size.w <= 0 || size.h <= 0) return std::make_shared<const tk::Bitmap>();
    for (const auto& [at, bitmap] : reduced_)
      if (at == size) return bitmap;
    auto bitmap = std::make_shared<const tk::Bitmap>(screen_.at(size));
    reduced_.emplace_back(size, bitmap);
    return bitmap;
  }

  int delayMs() const override { return shownDelayMs(delayCs_); }

  bool advance() override {
    if (ended_) return false;
    try {
      if (nextFrame()) return true;
      // The end of a run: again from the first frame while the loop count allows.
      if (!ended_ && passesLeft_ != kForever) ended_ = --passesLeft_ <= 0;
      if (!ended_ && startPass() && nextFrame()) return true;
    } catch (const std::exception&) {
      // Out of memory for a frame: end on the one shown.
    }
    ended_ = true;
    return false;
  }

 private:
  static constexpr int kForever = -1;

  bool startPass() {
    try {
      file_ = std::make_unique<gif::GifFile>(*bytes_);
    } catch (const DecodeError&) {
      return false;
    }
    screen_.clear();
    return true;
  }

  // Decodes and draws the next frame. False at the end of the file, and (ending the
  // animation on the frame shown) when the frame is damaged.
  bool nextFrame() {
    const gif::Next next = file_->nextFrame(header_);
    if (next == gif::Next::End) return false;
    const bool firstFrame = !drawnAny_;
    if (next == gif::Next::Damaged || !file_->readPixels(header_, pixels_)) {
      ended_ = true;
      // The first frame shows its decoded rows, as the still picture does.
      if (!firstFrame || pixels_.rowsDecoded == 0) return false;
    }
    screen_.draw(header_, pixels_);
    delayCs_ = header_.control.delayCs;
    drawnAny_ = true;
    reduced_.clear();
    return true;
  }

  std::shared_ptr<const Bytes> bytes_;
  std::unique_ptr<gif::GifFile> file_;
  gif::Screen screen_;
  gif::FrameHeader header_;
  gif::FramePixels pixels_;  // reused from frame to frame
  int delayCs_ = 0;
  int passesLeft_ = 1;
  bool drawnAny_ = false;
  bool ended_ = false;
  // The current frame at each size asked for since it was drawn.
  std::vector<std::pair<tk::Size, std::shared_ptr<const tk::Bitmap>>> reduced_;
};

}  // namespace

std::unique_ptr<tk::PictureAnimation> animateGif(std::shared_ptr<const Bytes> bytes,
                                                 tk::Size natural) {
  if (!bytes) return nullptr;
  const gif::Outline outline = gif::outline(*bytes);
  // One frame, or tiles of a single picture (every delay 0): a still picture.
  if (outline.frames < 2 || outline.allDelaysZero) return nullptr;
  if (natural.w <= 0 || natural.h <= 0 || int64_t(natural.w) * natural.h > kMaxFullPixels)
    return nullptr;
  try {
    const gif::GifFile header(*bytes);
    if (header.screen() != natural) return nullptr;
    auto animation = std::make_unique<GifAnimation>(std::move(bytes), natural, header.background(),
                                                    outline.loopCount);
    if (!animation->start()) return nullptr;
    return animation;
  } catch (const std::exception&) {
    return nullptr;  // an animation never throws: the still picture stands
  }
}

}  // namespace media::detail
