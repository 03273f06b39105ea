// The real output: an SDL2 audio device at 44100 Hz stereo float with a small buffer, rendering
// on SDL's audio thread. A thread of its own (the keeper) opens the device, watches it and,
// when it is lost (a sound server that died), opens one again, retrying while none answers;
// SDL's open can block against a server that does not answer, and the GUI thread never waits
// on it. Meanwhile the mix stands still and resumes where it stopped, faded in.
// No SDL type shows here; only audio_output_sdl.cpp includes SDL.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "audio/audio_output.h"
#include "audio/fade_in.h"

namespace audio {

class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int kBufferFrames = 1024;

  SdlAudioOutput();
  ~SdlAudioOutput() override;
  // Starts the keeper and waits (a few seconds at most) for its first try at the default
  // device. True unless SDL_AUDIODRIVER names only drivers this SDL does not have: without a
  // device now, the keeper goes on trying, and the music sounds once one answers. The first
  // failure says so on stderr, with SDL's reason.
  bool open(RenderSource& source) override;
  void close() override;
  bool isOpen() const override { return keeper_.joinable(); }
  // Estimate: the buffer just handed over plus the one playing, minus the time since then.
  // 0 while no device plays.
  int64_t latencyFrames() const override;
  // Our own lock, which the device's callback takes around rendering: the GUI thread never
  // calls SDL's audio functions, so the keeper may replace the device under it.
  void lock() override { renderLock_.lock(); }
  void unlock() override { renderLock_.unlock(); }

  // The event loop calls this on SDL_AUDIODEVICEREMOVED: the keeper looks at the device at
  // once instead of at its next round. Returns at once.
  void deviceRemoved(uint32_t which);
  // SDL's id of the device playing now (0 while none).
  uint32_t deviceId() const { return device_.load(); }

 private:
  class SdlDevice;
  static void callback(void* self, uint8_t* stream, int bytes);
  void keep();
  void report(const char* what, const char* reason);

  RenderSource* source_ = nullptr;
  std::mutex renderLock_;
  FadeIn fadeIn_;          // under renderLock_
  bool rendered_ = false;  // under renderLock_: the mix has begun

  std::unique_ptr<SdlDevice> sdl_;
  std::thread keeper_;
  std::mutex keeperLock_;
  std::condition_variable wake_;
  bool quit_ = false;        // under keeperLock_
  bool lookNow_ = false;     // under keeperLock_
  bool firstTried_ = false;  // under keeperLock_
  bool reported_ = false;    // the keeper's: "no device" said once

  std::atomic<uint32_t> device_{0};
  std::atomic<int> deviceFrames_{kBufferFrames};
  std::atomic<uint64_t> lastCallbackCounter_{0};
  std::atomic<uint64_t> callbacks_{0};
};

}  // namespace audio
