// One decoded source (a module or an MP3 stream) producing 44100 Hz stereo float frames.
// Not thread-safe: the engine calls it only under the output's lock.
#pragma once

#include <cstdint>
#include <string>

namespace audio {

class Channel {
 public:
  virtual ~Channel() = default;
  // Fills up to `frames` frames; fewer only at the end of a channel that does not loop.
  // Must not throw.
  virtual int read(float* interleaved, int frames) noexcept = 0;
  // Moves to the given output frame; false when the channel cannot go there.
  virtual bool seekFrame(int64_t frame) = 0;
  virtual std::string title() const { return {}; }
};

}  // namespace audio
