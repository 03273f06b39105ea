// A 5 ms fade-in over the output's first frames on a device opened in the middle of the
// music (after a lost device came back): the wave would otherwise start mid-cycle, a click.
#pragma once

#include "audio/audio_output.h"
#include "audio/voice.h"

namespace audio {

class FadeIn {
 public:
  void restart() { done_ = 0; }
  bool running() const { return done_ < kFadeFrames; }
  // Scales the interleaved stereo frames by the ramp, carrying on across calls.
  void apply(float* interleaved, int frames) {
    for (int i = 0; i < frames && done_ < kFadeFrames; ++i, ++done_) {
      const float gain = float(done_) / float(kFadeFrames);
      interleaved[kOutputChannels * i] *= gain;
      interleaved[kOutputChannels * i + 1] *= gain;
    }
  }

 private:
  int done_ = kFadeFrames;  // not running until restarted
};

}  // namespace audio
