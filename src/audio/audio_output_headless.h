// An output without a device, driven by a virtual clock: advanceTo(ms) renders exactly the
// frames the clock moved on, and they count as heard at once (latency 0).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_output.h"
#include "audio/wav_writer.h"

namespace audio {

class HeadlessAudioOutput : public AudioOutput {
 public:
  using Tap = std::function<void(const float* interleaved, int frames)>;

  bool open(RenderSource& source) override;
  void close() override;
  bool isOpen() const override { return source_ != nullptr; }
  int64_t latencyFrames() const override { return 0; }
  void lock() override { mutex_.lock(); }
  void unlock() override { mutex_.unlock(); }

  // Renders floor(ms * 44100 / 1000) minus the frames the clock already covered. While the
  // output is closed the clock still moves on, so opening later never renders a backlog.
  void advanceTo(int64_t ms);
  int64_t clockFrames() const { return clockFrames_; }

  // Appends every rendered frame to a WAV file (16-bit stereo, 44100 Hz).
  bool captureTo(const std::string& path);
  // Hands every rendered block to `tap` (tests inspect the mix this way).
  void setTap(Tap tap) { tap_ = std::move(tap); }

 private:
  static constexpr int kBlockFrames = 1024;
  RenderSource* source_ = nullptr;
  std::mutex mutex_;
  int64_t clockFrames_ = 0;
  std::vector<float> block_ = std::vector<float>(kBlockFrames * kOutputChannels);
  WavWriter wav_;
  Tap tap_;
};

}  // namespace audio
