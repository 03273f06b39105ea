#include "media/gif_lzw.h"

namespace media::detail::gif {

Lzw::Lzw(std::span<const uint8_t> data, size_t at, int minCodeSize)
    : data_(data),
      pos_(at),
      minCodeSize_(minCodeSize),
      clearCode_(1 << minCodeSize),
      endCode_((1 << minCodeSize) + 1) {
  clear();
}

void Lzw::clear() {
  width_ = minCodeSize_ + 1;
  next_ = endCode_ + 1;
  prev_ = -1;
}

// Codes are packed least significant bit first across the sub-blocks.
int Lzw::nextCode() {
  while (bitCount_ < width_) {
    if (blockLeft_ == 0) {
      if (blocksEnded_ || pos_ >= data_.size()) return -1;
      blockLeft_ = data_[pos_++];
      if (blockLeft_ == 0) {
        blocksEnded_ = true;
        return -1;
      }
    }
    if (pos_ >= data_.size()) return -1;
    bits_ |= uint32_t(data_[pos_++]) << bitCount_;
    bitCount_ += 8;
    --blockLeft_;
  }
  const int code = int(bits_ & ((1u << width_) - 1));
  bits_ >>= width_;
  bitCount_ -= width_;
  return code;
}

bool Lzw::read(uint8_t* out, size_t n, uint8_t outOfRange) {
  const auto put = [&](uint16_t v) { *out++ = v > 255 ? outOfRange : uint8_t(v); };
  while (n > 0) {
    if (stackSize_ > 0) {
      put(stack_[size_t(--stackSize_)]);
      --n;
      continue;
    }
    const int code = nextCode();
    if (code < 0) return failWith(blocksEnded_ ? LzwFault::EndTooSoon : LzwFault::RanOut);
    if (code == clearCode_) {
      clear();
      continue;
    }
    if (code == endCode_) return failWith(LzwFault::EndTooSoon);
    if (prev_ < 0) {  // the first code after a clear is a literal
      if (code > clearCode_) return failWith(LzwFault::Defect);
      prev_ = code;
      put(uint16_t(code));
      --n;
      continue;
    }
    if (code > next_ || (code == next_ && next_ >= kMaxCodes)) return failWith(LzwFault::Defect);
    // The string of `code` (or, for the code about to be made, the previous string and its
    // own first value), pushed last value first.
    int c = code == next_ ? prev_ : code;
    const uint16_t firstValue = uint16_t(c < clearCode_ ? c : first_[size_t(c)]);
    if (code == next_) stack_[size_t(stackSize_++)] = firstValue;
    while (c >= clearCode_) {
      stack_[size_t(stackSize_++)] = suffix_[size_t(c)];
      c = prefix_[size_t(c)];
    }
    stack_[size_t(stackSize_++)] = uint16_t(c);
    if (next_ < kMaxCodes) {  // a full table stays as it is until the next clear
      const size_t e = size_t(next_++);
      prefix_[e] = uint16_t(prev_);
      suffix_[e] = firstValue;
      first_[e] = uint16_t(prev_ < clearCode_ ? prev_ : first_[size_t(prev_)]);
      if (next_ == (1 << width_) && width_ < 12) ++width_;
    }
    prev_ = code;
  }
  return true;
}

// Sub-block sizes may point past the end: the position never does (giflib reads on from it).
bool Lzw::skipRest() {
  pos_ += blockLeft_;
  blockLeft_ = 0;
  while (!blocksEnded_ && pos_ < data_.size()) {
    const size_t size = data_[pos_++];
    if (size == 0) blocksEnded_ = true;
    pos_ += size;
  }
  if (blocksEnded_ && pos_ <= data_.size()) return true;
  pos_ = data_.size();
  return failWith(LzwFault::RanOut);
}

}  // namespace media::detail::gif
