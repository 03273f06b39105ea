// One picture format through the decoders' own entry points: the header's size, a decode at
// natural size, a reduced decode at a size taken from the input, and an opened picture
// rendered at two sizes (and run through a few frames when it is animated).
// ARTPACK_FUZZ_FILE_TYPE names the format (Png, Jpeg, Gif, Bmp).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "media/decode_support.h"
#include "media/picture_decoder.h"

namespace {

constexpr media::FileType kType = media::FileType::ARTPACK_FUZZ_FILE_TYPE;
// Pictures larger than this are only measured: the size budget is tested elsewhere, and
// decoding 100 megapixels per input would leave no time for anything else.
constexpr int64_t kMaxFuzzPixels = int64_t(1) << 18;

#define require(ok) ((ok) ? void() : fail(#ok, __LINE__))
[[noreturn]] void fail(const char* what, int line) {
  std::fprintf(stderr, "picture_target.cpp:%d: %s does not hold\n", line, what);
  std::abort();
}

// A rendering at `shown`; a side of zero (a very thin picture in a small box) gives an empty
// picture.
bool rendered(const std::shared_ptr<const tk::Bitmap>& frame, tk::Size shown) {
  if (!frame) return false;
  return shown.w <= 0 || shown.h <= 0 ? frame->empty() : frame->size() == shown;
}

void checkDecoded(const tk::Bitmap& b, tk::Size want) {
  require(b.size() == want);
  require(!b.hasAlpha() || b.alpha().size() == size_t(want.w) * size_t(want.h));
}

// A size within `natural`, from the input's last two bytes (which most decoders ignore).
tk::Size reducedSize(std::span<const uint8_t> data, tk::Size natural) {
  const uint8_t a = data[data.size() - 1], b = data[data.size() - 2];
  return {1 + int(a % uint32_t(natural.w)), 1 + int(b % uint32_t(natural.h))};
}

void decodeDirect(std::span<const uint8_t> data) {
  const media::detail::Codec& codec = media::detail::codecFor(kType);
  tk::Size natural;
  try {
    natural = codec.size(data);
  } catch (const media::DecodeError&) {
    return;
  }
  require(natural.w > 0 && natural.h > 0);
  if (int64_t(natural.w) * natural.h > kMaxFuzzPixels) return;
  try {
    checkDecoded(codec.decodeAt(data, natural), natural);
  } catch (const media::DecodeError&) {
  }
  const tk::Size reduced = reducedSize(data, natural);
  try {
    checkDecoded(codec.decodeAt(data, reduced), reduced);
  } catch (const media::DecodeError&) {
  }
}

void openAndRender(const uint8_t* data, size_t size) {
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data, data + size);
  std::shared_ptr<const tk::PictureSource> picture;
  try {
    const tk::Size natural = media::detail::codecFor(kType).size({data, size});
    if (int64_t(natural.w) * natural.h > kMaxFuzzPixels) return;
    picture = media::openPicture(bytes, kType, {320, 240});
  } catch (const media::DecodeError&) {
    return;
  }
  const tk::Size natural = picture->size();
  for (tk::Size box : {tk::Size{64, 48}, tk::Size{200, 150}}) {
    const tk::Size shown = media::fittedSize(natural, box);
    require(rendered(picture->render(shown), shown));
  }
  if (auto run = picture->animate()) {
    const tk::Size shown = media::fittedSize(natural, {96, 96});
    for (int i = 0; i < 8; ++i) {
      require(rendered(run->frame(shown), shown));
      require(run->delayMs() >= 0);
      if (!run->advance()) break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  decodeDirect({data, size});
  openAndRender(data, size);
  return 0;
}
