// FFT magnitudes of 1024 mono samples: Hann window, kissfft's real transform, scaled so that a
// full-scale sine on a bin's centre gives 1.0 in that bin.
#pragma once

#include <memory>
#include <vector>

namespace audio {

class SpectrumFft {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kBins = kSize / 2;

  SpectrumFft();
  ~SpectrumFft();
  SpectrumFft(const SpectrumFft&) = delete;
  SpectrumFft& operator=(const SpectrumFft&) = delete;

  // samples: kSize values; magnitudes: kBins values (bins 0 .. kBins-1, 44100/1024 Hz apart).
  void compute(const float* samples, float* magnitudes);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace audio
