#pragma once
// Our own LZW decoder for the GIF frames giflib refuses: minimum code sizes 9 to 11 (giflib
// takes at most 8; browsers, ImageMagick and gdk-pixbuf take up to 11). Codes never exceed
// 12 bits, as in every GIF. Internal to src/media.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace media::detail::gif {

inline constexpr int kOwnLzwMin = 9, kOwnLzwMax = 11;

enum class LzwFault { None, RanOut, EndTooSoon, Defect };

class Lzw {
 public:
  // `at`: the first data sub-block, just after the minimum code size byte.
  Lzw(std::span<const uint8_t> data, size_t at, int minCodeSize);

  // The next `n` pixel values. Values no byte holds (palettes have 256 entries at most)
  // become `outOfRange`. False on a fault: what was decoded before it is in `out`.
  bool read(uint8_t* out, size_t n, uint8_t outOfRange);
  // Passes over the rest of the sub-blocks, up to and including the empty one.
  bool skipRest();
  size_t position() const { return pos_; }
  LzwFault fault() const { return fault_; }

 private:
  static constexpr int kMaxCodes = 4096;
  int nextCode();  // -1 when the sub-blocks give out
  void clear();
  bool failWith(LzwFault f) {
    fault_ = f;
    return false;
  }

  std::span<const uint8_t> data_;
  size_t pos_;
  size_t blockLeft_ = 0;  // bytes left in the current sub-block
  bool blocksEnded_ = false;
  uint32_t bits_ = 0;
  int bitCount_ = 0;
  const int minCodeSize_;
  const int clearCode_, endCode_;
  int width_ = 0, next_ = 0, prev_ = -1;
  std::array<uint16_t, kMaxCodes> prefix_{}, first_{};
  std::array<uint16_t, kMaxCodes> suffix_{};
  std::array<uint16_t, kMaxCodes> stack_{};
  int stackSize_ = 0;
  LzwFault fault_ = LzwFault::None;
};

}  // namespace media::detail::gif
