/*
 * Turns a channel into frames for the mixer and covers its cuts with short fades. The control
 * calls change the playing state and, to fade out, read ahead of what has been heard and store the
 * result as a tail; renderInto then reads on, applies a pending fade-in and adds that tail. A stop
 * keeps the frames it read ahead for the resume, while a jump drops them. All reading goes through
 * readLive, which plays kept frames before the channel's own.
 */
#include "audio/voice.h"

#include <algorithm>

namespace audio {
namespace {

// Linear ramps: frame i of a fade-in, and of a fade-out.
float fadeInGain(int i) { return float(i + 1) / float(kFadeFrames); }
// For the same i both gains sum to 1 (i = 0: 1/220 and 219/220), so a jump crossfades evenly.
float fadeOutGain(int i) { return float(kFadeFrames - 1 - i) / float(kFadeFrames); }

}  // namespace

int FadeTail::mixInto(float* out, int n) noexcept {
  n = std::min(n, left());
  const float* from = samples.data() + size_t(pos) * kOutputChannels;
  for (int i = 0; i < n * kOutputChannels; ++i) out[i] += from[i];
  pos += n;
  return n;
}

Voice::Voice(Handle h, VoiceKind k, std::unique_ptr<Channel> c)
    : handle(h), kind(k), channel(std::move(c)), ring(kRingFrames, 0.0f) {}

void Voice::setGains(float left, float right) {
  gainL = left;
  gainR = right;
  if (!playing) {
    curL = left;
    curR = right;
  }
}

void Voice::start() {
  if (playing) return;
  curL = gainL;
  curR = gainR;
  playing = true;
  fadeIn_ = atStart_ ? 0 : kFadeFrames;
}

void Voice::stop() {
  if (!playing) return;
  fadeOutNow(true);
  playing = false;
}

bool Voice::jump(int64_t frame) {
  // Must come before the seek, as the fade needs the frames at the old place.
  if (playing) fadeOutNow(false);
  replayFrames_ = replayPos_ = 0;
  if (!channel->seekFrame(frame)) return false;
  atStart_ = frame == 0;
  fadeIn_ = playing && !atStart_ ? kFadeFrames : 0;
  return true;
}

FadeTail Voice::takeTail() {
  if (playing) fadeOutNow(false);
  playing = false;
  FadeTail t = tail_;
  tail_ = FadeTail{};
  return t;
}

int Voice::readLive(float* s, int frames) noexcept {
  int got = std::min(frames, replayFrames_ - replayPos_);
  std::copy_n(replay_.data() + size_t(replayPos_) * kOutputChannels, size_t(got) * kOutputChannels,
              s);
  replayPos_ += got;
  if (got < frames) got += channel->read(s + size_t(got) * kOutputChannels, frames - got);
  if (got > 0) atStart_ = false;
  return got;
}

void Voice::fadeOutNow(bool keepForResume) {
  std::array<float, kFadeFrames * kOutputChannels> ahead{};
  const int got = readLive(ahead.data(), kFadeFrames);
  FadeTail next;
  next.frames = kFadeFrames;
  tail_.mixInto(next.samples.data(), kFadeFrames);  // an earlier fade still under way
  for (int i = 0; i < got; ++i) {
    // A fade-in still under way goes down from where it had come to.
    const float in = i < fadeIn_ ? fadeInGain(kFadeFrames - fadeIn_ + i) : 1.0f;
    // With 100 fade-in frames left, i = 0 starts from fadeInGain(120) = 121/220 instead of full
    // gain.
    const float g = in * fadeOutGain(i);
    next.samples[2 * i] += ahead[2 * i] * g;
    next.samples[2 * i + 1] += ahead[2 * i + 1] * g;
  }
  tail_ = next;
  fadeIn_ = 0;
  if (keepForResume) {
    replay_ = ahead;
    replayFrames_ = got;
    replayPos_ = 0;
  }
}

void Voice::renderInto(float* s, int frames) noexcept {
  int got = 0;
  if (playing) {
    got = readLive(s, frames);
    if (got < frames) playing = false;  // a channel that does not loop has ended
  }
  std::fill(s + size_t(got) * kOutputChannels, s + size_t(frames) * kOutputChannels, 0.0f);
  for (int i = 0; fadeIn_ > 0 && i < got; ++i, --fadeIn_) {
    const float g = fadeInGain(kFadeFrames - fadeIn_);
    s[2 * i] *= g;
    s[2 * i + 1] *= g;
  }
  // Added after the fade-in loop because the tail already carries its gains; it sounds on even
  // when the voice has stopped.
  tail_.mixInto(s, frames);
}

}  // namespace audio
