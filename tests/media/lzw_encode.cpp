/*
 * Packs colour indices into GIF LZW data and swaps such data into an encoded GIF in place of a
 * frame's own. The encoder grows its string table as it reads, widening its codes to match, and
 * the swap copies everything around the old sub-blocks unchanged.
 */
#include "lzw_encode.h"

#include <map>
#include <utility>

namespace media::testing {

Bytes lzwData(const Bytes& indices, int minCodeSize) {
  const int clear = 1 << minCodeSize, end = clear + 1;
  Bytes packed;
  uint32_t bits = 0;
  int count = 0, width = minCodeSize + 1, next = end + 1;
  const auto emit = [&](int code) {
    // Codes fill each byte from its low bit up. At most 7 bits wait between calls, so a 12-bit
    // code fits easily.
    bits |= uint32_t(code) << count;
    for (count += width; count >= 8; count -= 8, bits >>= 8) packed.push_back(uint8_t(bits));
  };
  std::map<std::pair<int, int>, int> table;
  const auto reset = [&] {
    table.clear();
    width = minCodeSize + 1;
    next = end + 1;
  };
  emit(clear);
  int prefix = -1;
  for (uint8_t k : indices) {
    if (prefix < 0) {
      prefix = k;
      continue;
    }
    const auto found = table.find({prefix, k});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    emit(prefix);
    table[{prefix, k}] = next++;
    // The decoder makes each entry one code later than we do.
    if (next > (1 << width) && width < 12) ++width;
    // Code 4095 was the last that 12 bits can hold. The clear code goes out before the reset
    // because the decoder still reads it at the old width.
    if (next == 4096) {
      emit(clear);
      reset();
    }
    prefix = k;
  }
  if (prefix >= 0) emit(prefix);
  emit(end);
  if (count > 0) packed.push_back(uint8_t(bits));

  Bytes out = {uint8_t(minCodeSize)};
  for (size_t at = 0; at < packed.size(); at += 255) {
    const size_t n = std::min<size_t>(255, packed.size() - at);
    out.push_back(uint8_t(n));
    out.insert(out.end(), packed.begin() + long(at), packed.begin() + long(at + n));
  }
  out.push_back(0);
  return out;
}

Bytes withFrameData(const Bytes& gif, int frame, const Bytes& data) {
  const size_t start = gifFrameData(gif, frame);
  size_t end = start + 1;
  while (gif.at(end) != 0) end += 1 + gif[end];
  Bytes out(gif.begin(), gif.begin() + long(start));
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), gif.begin() + long(end + 1), gif.end());
  return out;
}

}  // namespace media::testing
