// Appends float stereo frames to a 16-bit PCM WAV file; the header is kept valid after every
// write, so the file can be read while it grows.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace audio {

class WavWriter {
 public:
  bool open(const std::string& path, int rate, int channels);
  void write(const float* interleaved, int frames);
  void close();
  bool isOpen() const { return file_.is_open(); }
  int64_t framesWritten() const { return frames_; }

 private:
  void writeHeader();
  std::ofstream file_;
  int rate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
};

}  // namespace audio
