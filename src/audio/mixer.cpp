/*
 * Sums the voices into the output chunk by chunk, each scaled by gains that glide to their
 * targets, then adds the fading tails of removed voices and clamps the total. Each voice's share
 * also goes, as mono, into its ring, indexed by the running count of frames mixed; copyHeard uses
 * the same count to find an earlier window. Rendering walks the list that the other methods
 * change, so the two must never overlap.
 */
#include "audio/mixer.h"

#include <algorithm>

namespace audio {
namespace {
// Masking a frame number gives its ring slot, which equals the remainder only for a power of two.
constexpr int64_t kRingMask = Voice::kRingFrames - 1;
static_assert((Voice::kRingFrames & kRingMask) == 0, "ring size must be a power of two");
constexpr int kWindow = 1024;
}  // namespace

Mixer::Mixer() : scratch_(size_t(kChunkFrames) * kOutputChannels) {
  voices_.reserve(kMaxVoices);  // render never sees the vector grow
}

Voice* Mixer::find(Handle h) {
  if (h == 0) return nullptr;
  for (auto& v : voices_)
    if (v->handle == h) return v.get();
  return nullptr;
}

bool Mixer::add(std::unique_ptr<Voice> v) {
  if (voices_.size() >= kMaxVoices) return false;
  voices_.push_back(std::move(v));
  return true;
}

std::unique_ptr<Voice> Mixer::remove(Handle h) {
  auto it =
      std::find_if(voices_.begin(), voices_.end(), [h](const auto& v) { return v->handle == h; });
  if (it == voices_.end()) return nullptr;
  auto v = std::move(*it);
  voices_.erase(it);
  // The slot whose fade is nearest its end makes room.
  auto slot = std::min_element(
      parting_.begin(), parting_.end(),
      [](const Parting& a, const Parting& b) { return a.tail.left() < b.tail.left(); });
  *slot = Parting{v->takeTail(), v->curL, v->curR};
  return v;
}

std::vector<std::unique_ptr<Voice>> Mixer::removeAll() {
  std::vector<std::unique_ptr<Voice>> all;
  all.swap(voices_);
  parting_ = {};
  // The swap left voices_ without its reserved storage, so it is set aside again.
  voices_.reserve(kMaxVoices);
  return all;
}

void Mixer::render(float* out, int frames) noexcept {
  std::fill(out, out + size_t(frames) * kOutputChannels, 0.0f);
  for (int done = 0; done < frames;) {
    // scratch_ holds kChunkFrames frames, so 2500 frames are mixed as 1024, 1024 and 452.
    const int n = std::min(kChunkFrames, frames - done);
    float* at = out + size_t(done) * kOutputChannels;
    for (auto& v : voices_) mixVoice(*v, at, n, framesMixed_ + done);
    for (Parting& p : parting_) mixParting(p, at, n);
    done += n;
  }
  for (int i = 0; i < frames * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  // Advanced only after the chunks, which add `done` themselves.
  framesMixed_ += frames;
}

void Mixer::mixVoice(Voice& v, float* out, int frames, int64_t at) noexcept {
  float* s = scratch_.data();
  v.renderInto(s, frames);
  // Ramp a volume change over this chunk so a moving volume bar does not click.
  const float stepL = (v.gainL - v.curL) / float(frames);
  const float stepR = (v.gainR - v.curR) / float(frames);
  float gl = v.curL, gr = v.curR;
  for (int i = 0; i < frames; ++i) {
    gl += stepL;
    gr += stepR;
    const float l = s[2 * i] * gl, r = s[2 * i + 1] * gr;
    out[2 * i] += l;
    out[2 * i + 1] += r;
    v.ring[size_t((at + i) & kRingMask)] = 0.5f * (l + r);
  }
  // Set exactly, so rounding in the steps does not carry into the next chunk.
  v.curL = v.gainL;
  v.curR = v.gainR;
}

void Mixer::mixParting(Parting& p, float* out, int frames) noexcept {
  const int n = std::min(frames, p.tail.left());
  if (n <= 0) return;
  float* s = scratch_.data();
  std::fill(s, s + size_t(n) * kOutputChannels, 0.0f);
  p.tail.mixInto(s, n);
  for (int i = 0; i < n; ++i) {
    out[2 * i] += s[2 * i] * p.gainL;
    out[2 * i + 1] += s[2 * i + 1] * p.gainR;
  }
}

void Mixer::copyHeard(const Voice& v, int64_t latency, float* out) const {
  // A larger latency would reach samples the ring has already overwritten.
  latency = std::clamp<int64_t>(latency, 0, Voice::kRingFrames - kWindow);
  // With 600 frames mixed and latency 100, start is -524: 524 zeros, then the 500 samples of
  // frames 0 to 499.
  const int64_t start = framesMixed_ - latency - kWindow;
  // Silence before the first frame mixed, then the ring in at most two pieces.
  const int silent = int(std::clamp<int64_t>(-start, 0, kWindow));
  std::fill(out, out + silent, 0.0f);
  for (int i = silent; i < kWindow;) {
    const size_t at = size_t((start + i) & kRingMask);
    const int n = int(std::min<size_t>(size_t(kWindow - i), size_t(Voice::kRingFrames) - at));
    std::copy_n(v.ring.data() + at, n, out + i);
    i += n;
  }
}

}  // namespace audio
