// Our own GIF LZW decoder (code sizes 9 to 11) alone: the first byte chooses the code size,
// the rest is read as the data sub-blocks of a 64 x 64 frame, then passed over to their end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "media/gif_lzw.h"

namespace {

using media::detail::gif::Lzw;
using media::detail::gif::LzwFault;

#define require(ok) ((ok) ? void() : fail(#ok, __LINE__))
[[noreturn]] void fail(const char* what, int line) {
  std::fprintf(stderr, "gif_lzw_target.cpp:%d: %s does not hold\n", line, what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Lzw lzw({data, size}, 1, media::detail::gif::kOwnLzwMin + data[0] % 3);
  std::vector<uint8_t> pixels(64 * 64, 0xAA);
  const bool whole = lzw.read(pixels.data(), pixels.size(), 255);
  require(whole == (lzw.fault() == LzwFault::None));
  require(lzw.position() <= size);
  if (whole) {
    const bool ended = lzw.skipRest();
    require(ended == (lzw.fault() == LzwFault::None));
    require(lzw.position() <= size);
  }
  return 0;
}
