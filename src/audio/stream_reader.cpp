#include "audio/stream_reader.h"

#include <algorithm>
#include <cstring>

namespace audio {

StreamReader::StreamReader(std::shared_ptr<const tk::RegularFile> file, uint64_t base)
    : file_(std::move(file)), base_(std::min(base, file_->size())), piece_(kPieceBytes) {}

size_t StreamReader::read(void* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (pos_ < pieceAt_ || pos_ >= pieceAt_ + pieceBytes_) {
      if (!fill()) break;
    }
    const size_t from = size_t(pos_ - pieceAt_);
    const size_t take = std::min(n - done, pieceBytes_ - from);
    std::memcpy(static_cast<unsigned char*>(out) + done, piece_.data() + from, take);
    done += take;
    pos_ += take;
  }
  return done;
}

bool StreamReader::seek(uint64_t to) {
  if (to > size()) return false;
  pos_ = to;
  return true;
}

// The piece at the position, and a hint for the one after it, so that the next fill finds
// it in the system's cache instead of waiting for the disk.
bool StreamReader::fill() {
  if (pos_ >= size()) return false;
  const size_t want = size_t(std::min<uint64_t>(kPieceBytes, size() - pos_));
  pieceAt_ = pos_;
  pieceBytes_ = file_->readAt(base_ + pos_, piece_.data(), want);
  file_->willNeed(base_ + pos_ + pieceBytes_, kPieceBytes);
  return pieceBytes_ > 0;
}

}  // namespace audio
