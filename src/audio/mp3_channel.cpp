#include "audio/mp3_channel.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_output.h"
#include "audio/stream_reader.h"

namespace audio {
namespace {

// libmpg123 reads the stream through these; it starts where the audio begins (after any tags
// and padding).
mpg123_ssize_t readStream(void* handle, void* buffer, size_t count) {
  return mpg123_ssize_t(static_cast<StreamReader*>(handle)->read(buffer, count));
}

off_t seekStream(void* handle, off_t offset, int whence) {
  auto* r = static_cast<StreamReader*>(handle);
  const off_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? off_t(r->position())
                                          : off_t(r->size());
  const off_t to = base + offset;
  if (to < 0 || !r->seek(uint64_t(to))) return -1;
  return to;
}

struct HandleDeleter {
  void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
using Mpg123Ptr = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A decoder over `reader`, fixed to 44100 Hz stereo float (libmpg123 resamples other rates).
Mpg123Ptr newDecoder(StreamReader& reader) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  int err = 0;
  Mpg123Ptr h(mpg123_new(nullptr, &err));
  if (!h) return nullptr;
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0);
  mpg123_param(h.get(), MPG123_RESYNC_LIMIT, kMp3ResyncLimit, 0);
  if (mpg123_format_none(h.get()) != MPG123_OK ||
      mpg123_format(h.get(), kOutputRate, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK ||
      mpg123_replace_reader_handle(h.get(), readStream, seekStream, nullptr) != MPG123_OK ||
      mpg123_open_handle(h.get(), &reader) != MPG123_OK) {
    return nullptr;
  }
  return h;
}

// Bytes taken by the ID3v2 tag whose first 10 bytes are `h` (header, body and optional
// footer), else 0.
uint64_t id3v2Size(const unsigned char (&h)[10]) {
  if (h[0] != 'I' || h[1] != 'D' || h[2] != '3') return 0;
  uint64_t body = 0;
  for (size_t i = 6; i < 10; ++i) body = (body << 7) | (h[i] & 0x7F);
  return 10 + body + ((h[5] & 0x10) ? 10 : 0);
}

// Where the audio begins: after every ID3v2 tag in a row (taggers stack them, album art makes
// them large) and the zero padding behind them. At most the file's size. Tags are passed over
// by their sizes; only the padding is read.
uint64_t audioStart(const tk::RegularFile& file) {
  uint64_t at = 0;
  unsigned char header[10];
  while (at < file.size() && file.readAt(at, header, sizeof header) == sizeof header) {
    const uint64_t tag = id3v2Size(header);
    if (tag == 0) break;
    at = std::min(file.size(), at + tag);
  }
  std::vector<unsigned char> piece(StreamReader::kPieceBytes);
  while (at < file.size()) {
    const size_t n = file.readAt(at, piece.data(), piece.size());
    const size_t zeros = size_t(std::find_if(piece.begin(), piece.begin() + ptrdiff_t(n),
                                             [](unsigned char b) { return b != 0; }) -
                                piece.begin());
    at += zeros;
    if (zeros < n || n == 0) break;
  }
  return std::min(at, file.size());
}

// A module, a text file or zeros can still hold a few bytes that parse as a frame header
// (libmpg123 then decodes Layer I noise, having searched far into the file at its start);
// a real stream is a chain of headers that begins near the start.
// Stereo and joint stereo may alternate within a stream; the channel count may not.
bool isMono(const mpg123_frameinfo& fi) { return fi.mode == MPG123_M_MONO; }

bool startsWithFrameChain(const std::shared_ptr<const tk::RegularFile>& file, uint64_t start) {
  StreamReader reader(file, start);
  Mpg123Ptr h = newDecoder(reader);
  if (!h) return false;
  mpg123_frameinfo first{}, prev{};
  off_t prevPos = -1;
  for (int i = 0; i < kMp3FramesToAccept; ++i) {
    const int rc = mpg123_framebyframe_next(h.get());
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) return false;
    mpg123_frameinfo fi{};
    if (mpg123_info(h.get(), &fi) != MPG123_OK || fi.framesize <= 0) return false;
    const off_t pos = mpg123_framepos(h.get());
    if (i == 0) {
      if (pos < 0 || pos > kMp3ResyncLimit) return false;
      first = fi;
    } else if (fi.layer != first.layer || fi.rate != first.rate || fi.version != first.version ||
               isMono(fi) != isMono(first) || pos != prevPos + prev.framesize) {
      return false;
    }
    prev = fi;
    prevPos = pos;
  }
  return true;
}

class Mp3Channel : public Channel {
 public:
  Mp3Channel(std::shared_ptr<const tk::RegularFile> file, uint64_t start, bool loop)
      : reader_(std::move(file), start), loop_(loop) {}

  bool start() {
    decoder_ = newDecoder(reader_);
    return decoder_ != nullptr;
  }

  int read(float* interleaved, int frames) noexcept override {
    constexpr size_t kFrameBytes = sizeof(float) * kOutputChannels;
    int got = 0;
    int idle = 0;  // passes without output: a broken or empty stream must not spin
    while (got < frames && idle < 4) {
      size_t done = 0;
      const int rc = mpg123_read(decoder_.get(), interleaved + got * kOutputChannels,
                                 size_t(frames - got) * kFrameBytes, &done);
      const int n = int(done / kFrameBytes);
      got += n;
      idle = n > 0 ? 0 : idle + 1;
      // Other errors: libmpg123 resyncs on the next call (bounded by the resync limit).
      if (rc == MPG123_DONE && (!loop_ || mpg123_seek(decoder_.get(), 0, SEEK_SET) < 0)) break;
    }
    return got;
  }

  bool seekFrame(int64_t frame) override {
    return mpg123_seek(decoder_.get(), off_t(frame), SEEK_SET) >= 0;
  }

 private:
  StreamReader reader_;
  bool loop_;
  Mpg123Ptr decoder_;
};

}  // namespace

std::unique_ptr<Channel> openMp3(std::shared_ptr<const tk::RegularFile> file, uint32_t flags) {
  if (!file || !file->ok() || file->size() == 0) return nullptr;
  const uint64_t start = audioStart(*file);
  if (!startsWithFrameChain(file, start)) return nullptr;
  auto ch = std::make_unique<Mp3Channel>(std::move(file), start, (flags & kLoop) != 0);
  if (!ch->start()) return nullptr;
  return ch;
}

}  // namespace audio
