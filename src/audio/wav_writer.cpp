/*
 * Writes a WAV file whose header is rewritten as the samples grow. open lays down a header for
 * zero frames; each write converts its samples to 16-bit little-endian, appends them, then has
 * writeHeader update the two size fields. writeHeader finishes at the end of the file, where the
 * next write must start.
 */
#include "audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace audio {
namespace {

void put16(std::ofstream& f, uint16_t v) {
  const char b[2] = {char(v & 0xFF), char(v >> 8)};
  f.write(b, 2);
}

void put32(std::ofstream& f, uint32_t v) {
  for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

bool WavWriter::open(const std::string& path, int rate, int channels) {
  close();
  file_.open(path, std::ios::binary | std::ios::trunc);
  rate_ = rate;
  channels_ = channels;
  frames_ = 0;
  if (!file_) return false;
  writeHeader();
  return bool(file_);
}

void WavWriter::writeHeader() {
  // The cap leaves room for the 36 added below without wrapping 32 bits. 100 stereo frames give
  // 400 here and 436 in the RIFF size.
  const uint32_t dataBytes = uint32_t(std::min<int64_t>(frames_ * channels_ * 2, 0xFFFFFF00u));
  file_.seekp(0);
  file_.write("RIFF", 4);
  put32(file_, 36 + dataBytes);
  file_.write("WAVEfmt ", 8);
  put32(file_, 16);
  put16(file_, 1);  // PCM
  put16(file_, uint16_t(channels_));
  put32(file_, uint32_t(rate_));
  put32(file_, uint32_t(rate_ * channels_ * 2));
  put16(file_, uint16_t(channels_ * 2));
  put16(file_, 16);
  file_.write("data", 4);
  put32(file_, dataBytes);
  file_.seekp(0, std::ios::end);
}

void WavWriter::write(const float* interleaved, int frames) {
  if (!file_.is_open() || frames <= 0) return;
  std::vector<char> bytes(size_t(frames) * channels_ * 2);
  for (size_t i = 0; i < size_t(frames) * channels_; ++i) {
    const float s = std::clamp(interleaved[i], -1.0f, 1.0f);
    // Full scale maps to 32767 and -32767; without the clamp louder samples would not fit int16_t.
    const auto v = int16_t(std::lrint(s * 32767.0f));
    bytes[2 * i] = char(v & 0xFF);
    bytes[2 * i + 1] = char((v >> 8) & 0xFF);
  }
  file_.write(bytes.data(), std::streamsize(bytes.size()));
  frames_ += frames;
  writeHeader();
  file_.flush();
}

void WavWriter::close() {
  if (file_.is_open()) file_.close();
}

}  // namespace audio
