#include <gtest/gtest.h>

#include "fixtures.h"
#include "media/picture_decoder.h"

namespace media::testing {
namespace {

// Widths 1..5 cover every amount of row padding for 24-bit rows.
TEST(BmpDecode, BothRowOrdersAndDepthsDecodeExactly) {
  for (int bits : {24, 32})
    for (bool topDown : {false, true})
      for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 7}}) {
        const tk::Bitmap picture = patternPicture(w, h);
        EXPECT_EQ(decodeBmp(encodeBmp(picture, bits, topDown)), picture)
            << bits << "-bit " << (topDown ? "top-down " : "bottom-up ") << w << "x" << h;
      }
}

}  // namespace
}  // namespace media::testing
