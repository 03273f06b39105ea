// The bytes of an MPEG stream as libmpg123 reads them: from the file, in pieces, starting
// where the audio begins. Reads come from the audio thread (under the output's lock) as the
// stream plays, so each piece is large and the system is asked to read the next one ahead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/file_read.h"

namespace audio {

class StreamReader {
 public:
  // One piece: 64 KiB hold 4 s of a 128 kbit/s stream.
  static constexpr size_t kPieceBytes = size_t(64) << 10;

  StreamReader(std::shared_ptr<const tk::RegularFile> file, uint64_t base);

  uint64_t size() const { return file_->size() - base_; }
  uint64_t position() const { return pos_; }
  // Up to `n` bytes from the position on; 0 at the end. Does not allocate.
  size_t read(void* out, size_t n);
  // False (and no move) outside 0..size().
  bool seek(uint64_t to);

 private:
  bool fill();

  std::shared_ptr<const tk::RegularFile> file_;
  uint64_t base_;     // where the stream starts in the file
  uint64_t pos_ = 0;  // from base_
  std::vector<unsigned char> piece_;
  uint64_t pieceAt_ = 0;  // the position of piece_[0]
  size_t pieceBytes_ = 0;
};

}  // namespace audio
