/*
 * Lets SDL pull the sound: its audio thread asks the source for frames and stamps the time, and
 * the latency is estimated from that stamp. Opening brings up the subsystem, stores the source and
 * then opens the device; closing goes the other way. Reopening swaps only the device. A device id
 * of 0 means closed, and locking then does nothing.
 */
#include "audio/audio_output_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace audio {

SdlAudioOutput::~SdlAudioOutput() { close(); }

bool SdlAudioOutput::open(RenderSource& source) {
  // SDL counts subsystem starts, so an earlier open is undone first to keep one quit for each
  // start.
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reportNoDevice();
    return false;
  }
  subsystemUp_ = true;
  // Must be set before openDevice(), which starts the callback that uses it.
  source_ = &source;
  if (openDevice()) return true;
  reportNoDevice();
  close();
  return false;
}

void SdlAudioOutput::reportNoDevice() {
  if (reported_) return;
  reported_ = true;
  std::fprintf(stderr, "no sound device could be opened (%s): music is off\n", SDL_GetError());
}

void SdlAudioOutput::close() {
  // The device goes first: the callback uses source_ without a null test, so it must have ended
  // before the pointer is cleared.
  closeDevice();
  source_ = nullptr;
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
}

bool SdlAudioOutput::reopen() {
  // A failed reopen leaves source_ set, so a later call can try again.
  if (!source_) return false;
  closeDevice();
  return openDevice();
}

bool SdlAudioOutput::openDevice() {
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = kOutputChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioOutput::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the device really wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  deviceFrames_ = have.samples > 0 ? have.samples : kBufferFrames;
  // SDL opens a device paused, so the buffer size and a first time stamp are in place before the
  // callback can run.
  lastCallbackCounter_ = SDL_GetPerformanceCounter();
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::closeDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
  }
}

void SdlAudioOutput::callback(void* self, uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  // A frame is two floats, 8 bytes, so 8192 bytes are 1024 frames.
  const int frames = bytes / int(sizeof(float) * kOutputChannels);
  out->source_->render(reinterpret_cast<float*>(stream), frames);
  out->lastCallbackCounter_.store(SDL_GetPerformanceCounter(), std::memory_order_relaxed);
}

int64_t SdlAudioOutput::latencyFrames() const {
  if (device_ == 0) return 0;
  const uint64_t since = SDL_GetPerformanceCounter() -
                         lastCallbackCounter_.load(std::memory_order_relaxed);
  const auto elapsed = int64_t(double(since) * kOutputRate / double(SDL_GetPerformanceFrequency()));
  const int64_t full = 2 * int64_t(deviceFrames_);
  // With a 1024-frame buffer, 10 ms after a callback gives 2048 - 441 = 1607 frames. A late
  // callback cannot push the estimate below 512.
  return std::clamp<int64_t>(full - elapsed, deviceFrames_ / 2, full);
}

void SdlAudioOutput::lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioOutput::unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

}  // namespace audio
