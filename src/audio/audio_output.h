// The output seam: a device (or a virtual clock) that pulls mixed audio from a RenderSource.
#pragma once

#include <cstdint>

namespace audio {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;

// Produces interleaved stereo float frames. Called on the output's thread with the output's
// lock held; must not allocate or block.
class RenderSource {
 public:
  virtual ~RenderSource() = default;
  virtual void render(float* interleaved, int frames) noexcept = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts pulling from `source`, which must outlive the open period. False if no device.
  virtual bool open(RenderSource& source) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Frames already rendered but not heard yet.
  virtual int64_t latencyFrames() const = 0;
  // Excludes rendering while held; wrap every change to what render() reads with these.
  virtual void lock() = 0;
  virtual void unlock() = 0;
};

// Scoped lock over an output.
class OutputLock {
 public:
  explicit OutputLock(AudioOutput& o) : out_(o) { out_.lock(); }
  ~OutputLock() { out_.unlock(); }
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;

 private:
  AudioOutput& out_;
};

}  // namespace audio
