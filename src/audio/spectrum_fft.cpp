#include "audio/spectrum_fft.h"

#include <kiss_fftr.h>

#include <cmath>
#include <numbers>

namespace audio {

struct SpectrumFft::State {
  kiss_fftr_cfg cfg = nullptr;
  std::vector<float> window = std::vector<float>(kSize);
  std::vector<float> input = std::vector<float>(kSize);
  std::vector<kiss_fft_cpx> output = std::vector<kiss_fft_cpx>(kSize / 2 + 1);
  float scale = 0.0f;
  ~State() { kiss_fftr_free(cfg); }
};

SpectrumFft::SpectrumFft() : state_(std::make_unique<State>()) {
  state_->cfg = kiss_fftr_alloc(kSize, 0, nullptr, nullptr);
  double sum = 0;
  for (int i = 0; i < kSize; ++i) {
    // Periodic Hann: its sum is exactly kSize / 2.
    const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kSize);
    state_->window[i] = float(w);
    sum += w;
  }
  // A sine of amplitude A puts A * sum / 2 into its bin.
  state_->scale = float(2.0 / sum);
}

SpectrumFft::~SpectrumFft() = default;

void SpectrumFft::compute(const float* samples, float* magnitudes) {
  State& s = *state_;
  for (int i = 0; i < kSize; ++i) s.input[i] = samples[i] * s.window[i];
  kiss_fftr(s.cfg, s.input.data(), s.output.data());
  for (int k = 0; k < kBins; ++k) {
    const float re = s.output[k].r, im = s.output[k].i;
    // For finite floats the sum of squares in double neither overflows nor loses a bit that
    // matters: its root rounded to float is what hypotf gives, without the library call.
    const float length = std::isfinite(re) && std::isfinite(im)
                             ? float(std::sqrt(double(re) * re + double(im) * im))
                             : std::hypot(re, im);
    magnitudes[k] = length * s.scale;
  }
  magnitudes[0] *= 0.5f;  // a constant has no mirror image to share its energy with
}

}  // namespace audio
