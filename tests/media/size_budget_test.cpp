// The size budget: a picture over it is refused from its header, with its size in the message,
// before any large allocation. Run alone, so that the process's peak memory means something;
// under AddressSanitizer the test also runs with allocations above 64 MiB forbidden.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "claimed_size.h"
#include "media/picture_decoder.h"

namespace media::testing {
namespace {

// The process's peak resident memory in KiB.
long peakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

Bytes gifClaimingScreen(uint32_t w, uint32_t h) {
  GifFrame frame{0, 0, 4, 4, Bytes(16, 1)};
  Bytes gif = encodeGif({4, 4, {0x000000, 0xFF0000}, 0, {frame}, std::nullopt});
  putLe16(gif, 6, w);
  putLe16(gif, 8, h);
  return gif;
}

std::string messageOf(FileType type, const Bytes& bytes, tk::Size fit) {
  try {
    openPicture(std::make_shared<const Bytes>(bytes), type, fit);
  } catch (const DecodeError& e) {
    return e.what();
  }
  return "(decoded)";
}

TEST(SizeBudget, PicturesOverTheBudgetAreRefusedBeforeAnythingLargeIsAllocated) {
  constexpr tk::Size kPreview{466, 273};
  struct Case {
    const char* name;
    FileType type;
    Bytes bytes;
    tk::Size fit;
    std::string message;
  };
  const Case cases[] = {
      {"PNG over the budget", FileType::Png, pngClaiming(30000, 30000), kPreview,
       "PNG: picture too large (30000 x 30000)"},
      {"PNG at natural size over the full budget", FileType::Png, pngClaiming(12000, 12000),
       kNaturalSize, "PNG: picture too large (12000 x 12000)"},
      {"PNG one row too wide", FileType::Png, pngClaiming(0x7fffffff, 1), kPreview,
       "PNG: picture too large (2147483647 x 1)"},
      {"JPEG over the budget", FileType::Jpeg, jpegClaiming(65000, 65000), kPreview,
       "JPEG: picture too large (65000 x 65000)"},
      {"JPEG at natural size over the full budget", FileType::Jpeg, jpegClaiming(20000, 20000),
       kNaturalSize, "JPEG: picture too large (20000 x 20000)"},
      {"GIF screen over the full budget", FileType::Gif, gifClaimingScreen(20000, 20000), kPreview,
       "GIF: picture too large (20000 x 20000)"},
  };
  const long before = peakKiB();
  for (const auto& c : cases) EXPECT_EQ(messageOf(c.type, c.bytes, c.fit), c.message) << c.name;
  EXPECT_LT(peakKiB() - before, 32 * 1024) << "peak memory grew by more than 32 MiB";
}

// Within the budget, a huge picture shown reduced costs rows, not the picture. These claim
// 400 megapixels with the data of 8 x 8: the PNG's first row is already short, the JPEG's data
// runs out after its first rows and the rest of it is black.
TEST(SizeBudget, HugePictureShownReducedHoldsOnlyRows) {
  const long before = peakKiB();
  EXPECT_EQ(messageOf(FileType::Png, pngClaiming(20000, 20000), {466, 273}),
            "PNG: damaged file (Not enough image data)");
  const auto jpeg = openPicture(std::make_shared<const Bytes>(jpegClaiming(20000, 20000)),
                                FileType::Jpeg, {466, 273});
  EXPECT_EQ(jpeg->render({273, 273})->size(), (tk::Size{273, 273}));
  EXPECT_LT(peakKiB() - before, 64 * 1024) << "peak memory grew by more than 64 MiB";
}

}  // namespace
}  // namespace media::testing
