// Mixes every playing voice into the output and keeps, per voice, a ring of what it
// contributed, so the analyser can look at what is being heard rather than what was just mixed.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_output.h"
#include "audio/voice.h"

namespace audio {

class Mixer : public RenderSource {
 public:
  static constexpr int kChunkFrames = 1024;
  static constexpr size_t kMaxVoices = 64;

  Mixer();
  // The caller holds the output's lock for these.
  Voice* find(Handle h);
  bool add(std::unique_ptr<Voice> v);  // false when full
  // Takes the voice out of the mix; what it played fades out over the next few milliseconds.
  std::unique_ptr<Voice> remove(Handle h);
  std::vector<std::unique_ptr<Voice>> removeAll();
  int64_t framesMixed() const { return framesMixed_; }
  // The 1024 mono samples of `v` that ended `latency` frames before the newest mixed frame.
  void copyHeard(const Voice& v, int64_t latency, float* out1024) const;

  void render(float* interleaved, int frames) noexcept override;

 private:
  struct Parting {  // the fade-out of a removed voice, with the gains it had
    FadeTail tail;
    float gainL = 0.0f, gainR = 0.0f;
  };
  static constexpr size_t kPartingSlots = 4;

  void mixVoice(Voice& v, float* out, int frames, int64_t at) noexcept;
  void mixParting(Parting& p, float* out, int frames) noexcept;

  std::vector<std::unique_ptr<Voice>> voices_;
  std::array<Parting, kPartingSlots> parting_{};
  std::vector<float> scratch_;
  int64_t framesMixed_ = 0;
};

}  // namespace audio
