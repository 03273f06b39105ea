/*
 * Supplies the audio tests with music made in code and with an engine whose output they can
 * capture. Modules are assembled byte by byte; MP3 files start as a sine WAV that the external
 * lame program encodes. Rig runs the engine on a headless output whose tap collects samples until
 * advance() hands them over, and the helpers at the end measure such samples.
 */
#include "fixtures.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace audio_test {
namespace {

void put16be(Bytes& b, size_t at, int v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v & 0xFF);
}

// Writes the lowest byte first whatever the host's byte order: 44100 (0xAC44) in 2 bytes becomes
// 44 AC.
void putLe(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

// The pattern break goes on the last row asked for, row 15 for 16 rows. Above 64 the loop ends
// before reaching that row, so no break is written and the pattern plays its full 64 rows.
Bytes makeModFile(const std::string& title, int rows) {
  constexpr int kSampleLen = 32;  // bytes, one sine cycle
  constexpr size_t kPatternAt = 1084;
  constexpr size_t kPatternBytes = 64 * 4 * 4;
  Bytes b(kPatternAt + kPatternBytes + kSampleLen, 0);
  std::copy_n(title.begin(), std::min<size_t>(title.size(), 20), b.begin());
  // Sample 1 header at 20: length and loop in words, volume 64, loop over the whole cycle.
  std::copy_n("sine", 4, b.begin() + 20);
  put16be(b, 20 + 22, kSampleLen / 2);
  b[20 + 25] = 64;
  put16be(b, 20 + 26, 0);
  put16be(b, 20 + 28, kSampleLen / 2);
  b[950] = 1;    // song length: one order
  b[951] = 127;  // restart byte
  b[952] = 0;    // order 0 -> pattern 0
  std::copy_n("M.K.", 4, b.begin() + 1080);
  static const int kPeriods[] = {428, 381, 339, 320, 285, 254, 226, 214,
                                 190, 170, 160, 143, 127, 113, 107, 95};
  for (int row = 0; row < rows && row < 64; ++row) {
    const int period = kPeriods[row % 16];
    for (int ch = 0; ch < 2; ++ch) {
      // A cell takes 4 bytes and a row has 4 channels, so row 2, channel 1 starts (2 * 4 + 1) * 4
      // = 36 bytes into the pattern.
      const size_t at = kPatternAt + size_t(row * 4 + ch) * 4;
      // Period 428 is 0x1AC and is stored as 01 AC.
      b[at] = uint8_t(period >> 8);  // sample 1: high nibble 0
      b[at + 1] = uint8_t(period & 0xFF);
      b[at + 2] = 0x10;  // sample 1 low nibble, no effect
      if (row == rows - 1 && ch == 0) {
        b[at + 2] = 0x1D;  // Dxx: pattern break, back to order 0 row 0
        b[at + 3] = 0x00;
      }
    }
  }
  for (int i = 0; i < kSampleLen; ++i)
    b[kPatternAt + kPatternBytes + i] =
        uint8_t(int8_t(std::lround(100 * std::sin(2 * std::numbers::pi * i / kSampleLen))));
  return b;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

void writeSineWav(const std::string& path, int rate, int channels, double seconds, double hz,
                  double amplitude) {
  const auto frames = uint32_t(rate * seconds);
  const uint32_t dataBytes = frames * channels * 2;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write("RIFF", 4);
  // The 36 bytes are "WAVE" (4), the whole format chunk (8 + 16) and the data chunk's header (8).
  putLe(f, 36 + dataBytes, 4);
  f.write("WAVEfmt ", 8);
  putLe(f, 16, 4);
  putLe(f, 1, 2);
  putLe(f, channels, 2);
  putLe(f, rate, 4);
  putLe(f, rate * channels * 2, 4);
  putLe(f, channels * 2, 2);
  putLe(f, 16, 2);
  f.write("data", 4);
  putLe(f, dataBytes, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    const double s = amplitude * std::sin(2 * std::numbers::pi * hz * i / rate);
    // Keep `amplitude` within 1.0: the scale already reaches the top of the 16-bit range.
    const auto v = int16_t(std::lround(s * 32767));
    for (int c = 0; c < channels; ++c) putLe(f, uint16_t(v), 2);
  }
}

bool lameAvailable() {
#ifdef _WIN32
  return false;  // the test machine's lame is a Linux program: a Windows test cannot start it
#else
  return access("/usr/bin/lame", X_OK) == 0;
#endif
}

bool encodeMp3(const std::string& wav, const std::string& mp3) {
  if (!lameAvailable()) return false;
  // The quotes keep paths with spaces in one piece.
  const std::string cmd = "/usr/bin/lame --quiet -b 128 '" + wav + "' '" + mp3 + "'";
  return std::system(cmd.c_str()) == 0;
}

// An empty result means that lame is absent or failed; the WAV stays in `dir` either way.
std::string makeSineMp3(const TempDir& dir, const std::string& name, int rate, int channels,
                        double seconds, double hz, double amplitude) {
  const std::string wav = dir.file(name + ".wav");
  const std::string mp3 = dir.file(name + ".mp3");
  writeSineWav(wav, rate, channels, seconds, hz, amplitude);
  return encodeMp3(wav, mp3) ? mp3 : std::string();
}

Rig::Rig(bool init) {
  auto out = std::make_unique<audio::HeadlessAudioOutput>();
  // Taken before the move below, which leaves `out` empty.
  output_ = out.get();
  // `n` counts stereo frames, hence two floats for each.
  output_->setTap([this](const float* f, int n) { pending_.insert(pending_.end(), f, f + 2 * n); });
  engine_ = audio::makeEngine(std::move(out));
  if (init) engine_->BASS_Init(1, 44100, 0);
}

std::vector<float> Rig::advance(int64_t ms) {
  // The output wants absolute time: advance(400) and then advance(300) run it to 700.
  nowMs_ += ms;
  output_->advanceTo(nowMs_);
  std::vector<float> got;
  // The swap empties `pending_`, so each call returns just the samples gathered since the one
  // before.
  got.swap(pending_);
  return got;
}

// Both channels go into one mean; an empty vector gives 0 instead of a division by zero.
double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

double peak(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, double(std::fabs(v)));
  return p;
}

// The index counts from the start of `bins`, not from `from`. The first of equal maxima wins, and
// `from` must not exceed `count`.
int peakBin(const float* bins, int count, int from) {
  return int(std::max_element(bins + from, bins + count) - bins);
}

}  // namespace audio_test
