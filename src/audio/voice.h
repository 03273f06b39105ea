// One channel in the mix: its decoder, its gains, and the short fades that keep a stop, a
// resume, a jump or a free from clicking.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_output.h"
#include "audio/channel.h"

namespace audio {

enum class VoiceKind { Music, Stream };

// 5 ms: long enough that a wave cut mid-cycle does not click, short enough to go unheard.
constexpr int kFadeFrames = 220;

// Frames already faded out, still to be heard after the voice stopped, jumped or went away.
struct FadeTail {
  std::array<float, kFadeFrames * kOutputChannels> samples{};
  int frames = 0;
  int pos = 0;
  int left() const { return frames - pos; }
  // Adds up to `frames` of what is left into `out` and moves on; returns the frames added.
  int mixInto(float* out, int frames) noexcept;
};

class Voice {
 public:
  static constexpr int kRingFrames = 16384;  // power of two, holds 1024 frames + latency

  Voice(Handle h, VoiceKind k, std::unique_ptr<Channel> c);

  // A stopped channel starts (or resumes where it stopped, fading in); a playing one goes on.
  void start();
  // Stops, fading out over the next frames of the channel; a resume plays those frames again.
  void stop();
  // Moves to `frame`; a playing channel fades out where it was and in where it lands (not at
  // the very start, where the music begins by itself). False when the channel cannot go there.
  bool jump(int64_t frame);
  // Fades out what plays now, for a voice about to be removed: the tail to keep mixing.
  FadeTail takeTail();
  // A channel that starts, or is set while silent, takes its gains at once: ramps are only
  // for changes that would otherwise click.
  void setGains(float left, float right);

  // The mixer's part, under the output's lock: the voice's next `frames`, before its gains.
  void renderInto(float* s, int frames) noexcept;

  Handle handle;
  VoiceKind kind;
  std::unique_ptr<Channel> channel;
  bool playing = false;
  float gainL = 1.0f, gainR = 1.0f;  // targets set by volume and pan
  float curL = 1.0f, curR = 1.0f;    // gains reached; ramped toward the targets while playing
  std::vector<float> ring;           // mono (L+R)/2 of the voice after its gains

 private:
  int readLive(float* s, int frames) noexcept;
  void fadeOutNow(bool keepForResume);

  bool atStart_ = true;  // at frame 0 with nothing read since: starting here needs no fade
  int fadeIn_ = 0;       // frames of fade-in still to apply
  FadeTail tail_;
  // Frames a stop read ahead to fade out; a resume plays them first, so nothing is skipped.
  std::array<float, kFadeFrames * kOutputChannels> replay_{};
  int replayFrames_ = 0, replayPos_ = 0;
};

}  // namespace audio
