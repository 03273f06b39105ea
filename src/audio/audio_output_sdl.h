// The real output: an SDL2 audio device at 44100 Hz stereo float with a small buffer, rendering
// on SDL's audio thread. No SDL type shows here; only audio_output_sdl.cpp includes SDL.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/audio_output.h"

namespace audio {

class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int kBufferFrames = 1024;

  ~SdlAudioOutput() override;
  // Initialises SDL's audio subsystem and opens the default device. False (and no sound) when
  // no device can be opened; the first failure says so on stderr, with SDL's reason.
  bool open(RenderSource& source) override;
  void close() override;
  bool isOpen() const override { return device_ != 0; }
  // Estimate: the buffer just handed over plus the one playing, minus the time since then.
  int64_t latencyFrames() const override;
  void lock() override;
  void unlock() override;

  // The event loop calls this on SDL_AUDIODEVICEREMOVED for deviceId(): closes the lost device
  // and opens the default one again, rendering from the same source.
  bool reopen();
  // SDL's id of the open device (0 when closed), to match the removal event's `which`.
  uint32_t deviceId() const { return device_; }

 private:
  static void callback(void* self, uint8_t* stream, int bytes);
  bool openDevice();
  void closeDevice();
  void reportNoDevice();

  RenderSource* source_ = nullptr;
  uint32_t device_ = 0;
  bool subsystemUp_ = false;
  bool reported_ = false;
  int deviceFrames_ = kBufferFrames;
  std::atomic<uint64_t> lastCallbackCounter_{0};
};

}  // namespace audio
