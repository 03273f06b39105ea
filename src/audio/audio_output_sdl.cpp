#include "audio/audio_output_sdl.h"

#include <SDL.h>
#if defined(ARTPACK_QUIET_ALSA)
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "audio/device_keeper.h"

namespace audio {
namespace {

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A device that played and then went quiet this long is taken as lost even where the driver
// does not say so. SDL's PulseAudio stream can wait over a second before its second buffer,
// so the silence counts only once the device has played a while.
constexpr int64_t kStalledMs = 3000;
constexpr uint64_t kSteadyCallbacks = 8;
// How long open() waits for the keeper's first try before going on without a device.
constexpr auto kFirstTryWait = std::chrono::seconds(3);

// Empty when SDL_AUDIODRIVER names no driver, or one this SDL has; else the names given.
std::string unknownNamedDrivers() {
  const char* hint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  if (!hint || !*hint) return {};
  std::string names = hint;
  size_t from = 0;
  while (from <= names.size()) {
    const size_t comma = std::min(names.find(',', from), names.size());
    const std::string name = names.substr(from, comma - from);
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
      if (SDL_strcasecmp(name.c_str(), SDL_GetAudioDriver(i)) == 0) return {};
    from = comma + 1;
  }
  return names;
}

// ALSA writes its own lines to stderr at every failed open (no sound card: eight lines a try,
// and the keeper tries every few seconds). SDL loads libasound itself, but the library is one
// per process, so the handler set here through our own link holds for SDL's calls too.
#if defined(ARTPACK_QUIET_ALSA)
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// SDL's log speaks in SDL's own voice; what the program has to say about sound it says itself.
void dropSdlLog(void*, int, SDL_LogPriority, const char*) {}

// Before SDL's audio first opens: the program's one line is then all a machine without sound
// shows on the terminal.
void quietSoundLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
#if defined(ARTPACK_QUIET_ALSA)
    snd_lib_error_set_handler(&dropAlsaMessage);
#endif
    SDL_LogSetOutputFunction(&dropSdlLog, nullptr);
  });
}

}  // namespace

// The keeper's device: SDL's audio subsystem and the default device, opened afresh each time
// (a new subsystem looks for the sound server again). Used only on the keeper's thread.
class SdlAudioOutput::SdlDevice : public DeviceKeeper::Device {
 public:
  explicit SdlDevice(SdlAudioOutput& out) : out_(out) {}
  ~SdlDevice() override { quitSubsystem(); }

  bool open() override {
    if (!subsystemUp_) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return false;
      }
      subsystemUp_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = &out_;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the device really wants. Opens paused.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
      error_ = SDL_GetError();
      quitSubsystem();
      return false;
    }
    out_.deviceFrames_ = have.samples > 0 ? have.samples : kBufferFrames;
    out_.lastCallbackCounter_ = SDL_GetPerformanceCounter();
    callbacksAtOpen_ = out_.callbacks_.load();
    {
      // A device opened in the middle of the music fades it in; the very start does not.
      std::lock_guard<std::mutex> g(out_.renderLock_);
      if (out_.rendered_) out_.fadeIn_.restart();
    }
    out_.device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
  }

  void close() override {
    const uint32_t id = out_.device_.exchange(0);
    if (id != 0) SDL_CloseAudioDevice(id);  // waits for a running callback to finish
    quitSubsystem();
  }

  bool lost() override {
    const uint32_t id = out_.device_.load();
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_PLAYING) return true;
    if (out_.callbacks_.load() - callbacksAtOpen_ < kSteadyCallbacks) return false;
    const uint64_t since = SDL_GetPerformanceCounter() - out_.lastCallbackCounter_.load();
    return double(since) * 1000.0 / double(SDL_GetPerformanceFrequency()) > double(kStalledMs);
  }

  void quitSubsystem() {
    if (!subsystemUp_) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }

  const std::string& error() const { return error_; }

 private:
  SdlAudioOutput& out_;
  bool subsystemUp_ = false;
  uint64_t callbacksAtOpen_ = 0;
  std::string error_;
};

SdlAudioOutput::SdlAudioOutput() { quietSoundLibraries(); }
SdlAudioOutput::~SdlAudioOutput() { close(); }

bool SdlAudioOutput::open(RenderSource& source) {
  close();
  if (const std::string unknown = unknownNamedDrivers(); !unknown.empty()) {
    if (!reported_)
      std::fprintf(
          stderr,
          "kryla-artpack: no sound device could be opened (no audio driver '%s'): music is off\n",
          unknown.c_str());
    reported_ = true;
    return false;
  }
  {
    std::lock_guard<std::mutex> g(renderLock_);
    source_ = &source;
    rendered_ = false;
  }
  quit_ = lookNow_ = firstTried_ = false;
  sdl_ = std::make_unique<SdlDevice>(*this);
  keeper_ = std::thread(&SdlAudioOutput::keep, this);
  std::unique_lock<std::mutex> lk(keeperLock_);
  wake_.wait_for(lk, kFirstTryWait, [this] { return firstTried_; });
  return true;
}

void SdlAudioOutput::close() {
  if (!keeper_.joinable()) return;
  {
    std::lock_guard<std::mutex> g(keeperLock_);
    quit_ = true;
  }
  wake_.notify_all();
  keeper_.join();  // the keeper closes the device: no callback runs after this
  sdl_.reset();
  std::lock_guard<std::mutex> g(renderLock_);
  source_ = nullptr;
}

void SdlAudioOutput::deviceRemoved(uint32_t which) {
  if (which == 0 || which != device_.load()) return;
  {
    std::lock_guard<std::mutex> g(keeperLock_);
    lookNow_ = true;
  }
  wake_.notify_all();
}

void SdlAudioOutput::keep() {
  DeviceKeeper keeper(*sdl_);
  std::unique_lock<std::mutex> lk(keeperLock_);
  while (!quit_) {
    if (lookNow_) keeper.lookNow();
    lookNow_ = false;
    lk.unlock();
    const DeviceKeeper::Outcome outcome = keeper.step(nowMs());
    lk.lock();
    if (outcome == DeviceKeeper::Outcome::OpenFailed && !reported_) {
      report("no sound device could be opened", sdl_->error().c_str());
      reported_ = true;
    } else if (outcome == DeviceKeeper::Outcome::Lost) {
      report("the sound device was lost", nullptr);
      reported_ = true;  // the tries that follow are not reported again
    }
    if (outcome != DeviceKeeper::Outcome::None && !firstTried_) {
      firstTried_ = true;
      wake_.notify_all();
    }
    const auto wait = std::chrono::milliseconds(std::max<int64_t>(0, keeper.nextDueMs() - nowMs()));
    wake_.wait_for(lk, wait, [this] { return quit_ || lookNow_; });
  }
  lk.unlock();
  keeper.shutDown();
  // SDL keeps data per thread (its error text) that it frees itself only for threads it
  // started: this one is ours.
  SDL_TLSCleanup();
}

void SdlAudioOutput::report(const char* what, const char* reason) {
  if (reason)
    std::fprintf(stderr, "kryla-artpack: %s (%s): music is off until one answers\n", what, reason);
  else std::fprintf(stderr, "kryla-artpack: %s: music is off until one answers\n", what);
}

void SdlAudioOutput::callback(void* self, uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  const int frames = bytes / int(sizeof(float) * kOutputChannels);
  auto* samples = reinterpret_cast<float*>(stream);
  // SDL goes on calling a device it has found lost; the mix waits for the next device.
  if (SDL_GetAudioDeviceStatus(out->device_.load()) != SDL_AUDIO_PLAYING) {
    std::memset(stream, 0, size_t(bytes));
    return;
  }
  {
    std::lock_guard<std::mutex> g(out->renderLock_);
    out->source_->render(samples, frames);
    out->fadeIn_.apply(samples, frames);
    out->rendered_ = true;
  }
  out->lastCallbackCounter_.store(SDL_GetPerformanceCounter(), std::memory_order_relaxed);
  out->callbacks_.fetch_add(1, std::memory_order_relaxed);
}

int64_t SdlAudioOutput::latencyFrames() const {
  if (device_.load() == 0) return 0;
  const uint64_t since = SDL_GetPerformanceCounter() -
                         lastCallbackCounter_.load(std::memory_order_relaxed);
  const auto elapsed = int64_t(double(since) * kOutputRate / double(SDL_GetPerformanceFrequency()));
  const int frames = deviceFrames_.load();
  const int64_t full = 2 * int64_t(frames);
  return std::clamp<int64_t>(full - elapsed, frames / 2, full);
}

}  // namespace audio
