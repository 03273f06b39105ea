// Mixes every playing voice into the output and keeps, per voice, a ring of what it
// contributed, so the analyser can look at what is being heard rather than what was just mixed.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_output.h"
#include "audio/channel.h"

namespace audio {

enum class VoiceKind { Music, Stream };

struct Voice {
  static constexpr int kRingFrames = 16384;  // power of two, holds 1024 frames + latency

  Voice(Handle h, VoiceKind k, std::unique_ptr<Channel> c);
  // A channel that starts, or is set while silent, takes its gains at once: ramps are only
  // for changes that would otherwise click.
  void start();
  void setGains(float left, float right);

  Handle handle;
  VoiceKind kind;
  std::unique_ptr<Channel> channel;
  bool playing = false;
  float gainL = 1.0f, gainR = 1.0f;  // targets set by volume and pan
  float curL = 1.0f, curR = 1.0f;    // gains reached; ramped toward the targets while playing
  std::vector<float> ring;           // mono (L+R)/2 of the voice after its gains
};

class Mixer : public RenderSource {
 public:
  static constexpr int kChunkFrames = 1024;
  static constexpr size_t kMaxVoices = 64;

  Mixer();
  // The caller holds the output's lock for these.
  Voice* find(Handle h);
  bool add(std::unique_ptr<Voice> v);  // false when full
  std::unique_ptr<Voice> remove(Handle h);
  std::vector<std::unique_ptr<Voice>> removeAll();
  int64_t framesMixed() const { return framesMixed_; }
  // The 1024 mono samples of `v` that ended `latency` frames before the newest mixed frame.
  void copyHeard(const Voice& v, int64_t latency, float* out1024) const;

  void render(float* interleaved, int frames) noexcept override;

 private:
  void mixVoice(Voice& v, float* out, int frames, int64_t at) noexcept;

  std::vector<std::unique_ptr<Voice>> voices_;
  std::vector<float> scratch_;
  int64_t framesMixed_ = 0;
};

}  // namespace audio
