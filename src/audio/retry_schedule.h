// How long to wait before trying a sound device again, after `failures` tries in a row have
// failed, `outageMs` into the time without one. Soon at first, so that a restarted sound
// server is heard again within a second or two; seldom once it has stayed away a while, since
// some drivers (ALSA without a card) print lines of their own at every try.
#pragma once

#include <cstdint>

namespace audio {

constexpr int64_t kRetryLongOutageMs = 30000;

constexpr int64_t retryDelayMs(int failures, int64_t outageMs) {
  if (outageMs >= kRetryLongOutageMs) return 5000;
  if (failures <= 1) return 250;
  if (failures == 2) return 500;
  return 1000;
}

}  // namespace audio
