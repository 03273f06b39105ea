/*
 * Renders on whichever thread moves the virtual clock, passing each block to the WAV writer and
 * then the tap. The mutex behind lock() is held throughout and is not recursive, so neither
 * render() nor the tap may take it again.
 */
#include "audio/audio_output_headless.h"

#include <algorithm>

namespace audio {

bool HeadlessAudioOutput::open(RenderSource& source) {
  std::lock_guard<std::mutex> g(mutex_);
  source_ = &source;
  return true;
}

void HeadlessAudioOutput::close() {
  std::lock_guard<std::mutex> g(mutex_);
  source_ = nullptr;
}

void HeadlessAudioOutput::advanceTo(int64_t ms) {
  // Works from the absolute time, so rounding does not build up: 15 ms is 661 frames and 30 ms is
  // 1323.
  const int64_t target = ms * kOutputRate / 1000;
  std::lock_guard<std::mutex> g(mutex_);
  if (!source_) {
    clockFrames_ = std::max(clockFrames_, target);
    return;
  }
  while (clockFrames_ < target) {
    // The last block may be short: moving from 0 to 2205 frames renders 1024, 1024 and 157.
    const int n = int(std::min<int64_t>(kBlockFrames, target - clockFrames_));
    clockFrames_ += n;
    source_->render(block_.data(), n);
    wav_.write(block_.data(), n);
    if (tap_) tap_(block_.data(), n);
  }
}

bool HeadlessAudioOutput::captureTo(const std::string& path) {
  std::lock_guard<std::mutex> g(mutex_);
  return wav_.open(path, kOutputRate, kOutputChannels);
}

}  // namespace audio
