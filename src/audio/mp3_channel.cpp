#include "audio/mp3_channel.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "audio/audio_engine.h"
#include "audio/audio_output.h"

namespace audio {
namespace {

// libmpg123 reads through these from the bytes in memory: no file access on the audio thread.
// The stream it sees starts at `base`, where the audio begins (after any tags and padding).
struct MemoryReader {
  const std::vector<unsigned char>* bytes = nullptr;
  size_t base = 0;
  size_t pos = 0;  // from base
  size_t size() const { return bytes->size() - base; }
};

mpg123_ssize_t readMemory(void* handle, void* buffer, size_t count) {
  auto* r = static_cast<MemoryReader*>(handle);
  const size_t n = std::min(count, r->size() - r->pos);
  std::memcpy(buffer, r->bytes->data() + r->base + r->pos, n);
  r->pos += n;
  return mpg123_ssize_t(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
  auto* r = static_cast<MemoryReader*>(handle);
  const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off_t(r->pos) : off_t(r->size());
  const off_t to = base + offset;
  if (to < 0 || to > off_t(r->size())) return -1;
  r->pos = size_t(to);
  return to;
}

struct HandleDeleter {
  void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
using Mpg123Ptr = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A decoder over `reader`, fixed to 44100 Hz stereo float (libmpg123 resamples other rates).
Mpg123Ptr newDecoder(MemoryReader& reader) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  int err = 0;
  Mpg123Ptr h(mpg123_new(nullptr, &err));
  if (!h) return nullptr;
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0);
  mpg123_param(h.get(), MPG123_RESYNC_LIMIT, kMp3ResyncLimit, 0);
  if (mpg123_format_none(h.get()) != MPG123_OK ||
      mpg123_format(h.get(), kOutputRate, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK ||
      mpg123_replace_reader_handle(h.get(), readMemory, seekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(h.get(), &reader) != MPG123_OK) {
    return nullptr;
  }
  return h;
}

// Bytes taken by an ID3v2 tag at `at` (header, body and optional footer), else 0.
size_t id3v2Size(const std::vector<unsigned char>& b, size_t at) {
  if (b.size() - at < 10 || b[at] != 'I' || b[at + 1] != 'D' || b[at + 2] != '3') return 0;
  size_t body = 0;
  for (size_t i = 6; i < 10; ++i) body = (body << 7) | (b[at + i] & 0x7F);
  return 10 + body + ((b[at + 5] & 0x10) ? 10 : 0);
}

// Where the audio begins: after every ID3v2 tag in a row (taggers stack them, album art makes
// them large) and the zero padding behind them. At most the file's size.
size_t audioStart(const std::vector<unsigned char>& b) {
  size_t at = 0;
  while (at < b.size()) {
    const size_t tag = id3v2Size(b, at);
    if (tag == 0) break;
    at = std::min(b.size(), at + tag);
  }
  while (at < b.size() && b[at] == 0) ++at;
  return at;
}

// A module, a text file or zeros can still hold a few bytes that parse as a frame header
// (libmpg123 then decodes Layer I noise, having searched far into the file at its start);
// a real stream is a chain of headers that begins near the start.
// Stereo and joint stereo may alternate within a stream; the channel count may not.
bool isMono(const mpg123_frameinfo& fi) { return fi.mode == MPG123_M_MONO; }

bool startsWithFrameChain(const std::vector<unsigned char>& bytes, size_t start) {
  MemoryReader reader{&bytes, start, 0};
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
  Mp3Channel(std::vector<unsigned char> bytes, size_t start, bool loop)
      : bytes_(std::move(bytes)), reader_{&bytes_, start, 0}, loop_(loop) {}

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
  std::vector<unsigned char> bytes_;
  MemoryReader reader_;
  bool loop_;
  Mpg123Ptr decoder_;
};

}  // namespace

std::unique_ptr<Channel> openMp3(std::vector<unsigned char> bytes, uint32_t flags) {
  const size_t start = audioStart(bytes);
  if (!startsWithFrameChain(bytes, start)) return nullptr;
  auto ch = std::make_unique<Mp3Channel>(std::move(bytes), start, (flags & kLoop) != 0);
  if (!ch->start()) return nullptr;
  return ch;
}

}  // namespace audio
