// The engine: handles, transport and attributes over the mixer, decoders opened outside the
// output's lock and handed to the mixer under it.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "audio/audio_engine.h"
#include "audio/audio_output.h"
#include "audio/audio_output_headless.h"
#include "audio/file_bytes.h"
#include "audio/mixer.h"
#include "audio/module_channel.h"
#include "audio/mp3_channel.h"
#include "audio/spectrum_fft.h"

namespace audio {
namespace {

// Calls on a handle take the output's lock, look the voice up and change it there, so a render
// never meets a half-made change. File reading, decoder set-up and the spectrum run outside the
// lock, because a render waiting for it could come too late.
class Engine : public AudioEngine {
 public:
  explicit Engine(std::unique_ptr<AudioOutput> output) : output_(std::move(output)) {}
  // Rendering must end before the members go: mixer_ is destroyed ahead of output_, which was
  // opened on it.
  ~Engine() override { BASS_Free(); }

  bool BASS_Init(int, uint32_t, uint32_t) override {
    if (running_ || !output_->open(mixer_)) return false;
    running_ = true;
    return true;
  }

  void BASS_Free() override {
    if (!running_) return;
    output_->close();  // no render runs after this
    running_ = false;
    // Needs no lock once the output is closed; the voices it hands back are destroyed at once,
    // with their channels.
    mixer_.removeAll();
  }

  Handle BASS_MusicLoad(const std::string& path, uint32_t flags) override {
    if (!running_) return 0;
    auto bytes = readFileBytes(path, kMaxModuleBytes);
    if (!bytes) return 0;
    return add(VoiceKind::Music, openModule(*bytes, flags));
  }

  Handle BASS_StreamCreateFile(const std::string& path, uint32_t flags) override {
    if (!running_) return 0;
    // Streams are read from the file as they play, so their size sets no limit.
    auto file = std::make_shared<const tk::RegularFile>(path, UINT64_MAX);
    return add(VoiceKind::Stream, openMp3(std::move(file), flags));
  }

  void BASS_MusicFree(Handle h) override { release(h, VoiceKind::Music); }
  void BASS_StreamFree(Handle h) override { release(h, VoiceKind::Stream); }

  std::string BASS_MusicGetName(Handle h) override {
    OutputLock lock(*output_);
    Voice* v = mixer_.find(h);
    return v && v->kind == VoiceKind::Music ? v->channel->title() : std::string();
  }

  bool BASS_ChannelPlay(Handle h, bool restart) override {
    OutputLock lock(*output_);
    Voice* v = mixer_.find(h);
    if (!v) return false;
    if (restart && !v->jump(0)) return false;
    v->start();
    return true;
  }

  bool BASS_ChannelStop(Handle h) override {
    OutputLock lock(*output_);
    Voice* v = mixer_.find(h);
    if (!v) return false;
    v->stop();
    return true;
  }

  bool BASS_ChannelSetPosition(Handle h, uint64_t pos) override {
    OutputLock lock(*output_);
    Voice* v = mixer_.find(h);
    constexpr uint64_t kBytesPerFrame = 4;  // 16-bit stereo
    // Positions count bytes of 16-bit stereo although the mix is float: 176400 / 4 is frame 44100,
    // one second in. A remainder below 4 is dropped.
    return v && v->jump(int64_t(pos / kBytesPerFrame));
  }

  bool BASS_ChannelSetAttributes(Handle h, int, int volume, int pan) override {
    const float gain = float(std::clamp(volume, 0, 100)) / 100.0f;
    const float p = float(std::clamp(pan, -100, 100)) / 100.0f;
    OutputLock lock(*output_);
    Voice* v = mixer_.find(h);
    if (!v) return false;
    // Panning only lowers the far side: volume 50 and pan 40 give left 0.5 * 0.6 = 0.3 and right
    // 0.5 * 1.0 = 0.5.
    v->setGains(gain * std::min(1.0f, 1.0f - p), gain * std::min(1.0f, 1.0f + p));
    return true;
  }

  int BASS_ChannelIsActive(Handle h) override {
    OutputLock lock(*output_);
    Voice* v = mixer_.find(h);
    return v && v->playing ? 1 : 0;
  }

  int BASS_ChannelGetData(Handle h, float* buffer, uint32_t lengthFlags) override {
    if (lengthFlags != kFft1024 || !buffer) return 0;
    {
      OutputLock lock(*output_);
      const Voice* v = mixer_.find(h);
      if (!v) return 0;
      // The latency moves the window back to what is being heard; the lock keeps the ring still
      // during the copy.
      mixer_.copyHeard(*v, output_->latencyFrames(), heard_.data());
    }
    // Works on the copy, so rendering need not wait for it. heard_ and the buffers in fft_ are
    // reused by each call, so calls must not overlap.
    fft_.compute(heard_.data(), buffer);
    return kFftBytes;
  }

 private:
  // Takes a channel just opened, null when opening failed, and returns its handle, or 0 for no
  // channel or a full mixer. The handle number is used up only on success.
  Handle add(VoiceKind kind, std::unique_ptr<Channel> channel) {
    if (!channel) return 0;
    const Handle h = nextHandle_;
    auto voice = std::make_unique<Voice>(h, kind, std::move(channel));
    {
      OutputLock lock(*output_);
      if (!mixer_.add(std::move(voice))) return 0;
    }
    // Wraps to 1, since 0 means no voice.
    nextHandle_ = nextHandle_ == UINT32_MAX ? 1 : nextHandle_ + 1;
    return h;
  }

  // The kind must match, so freeing a music handle as a stream does nothing.
  void release(Handle h, VoiceKind kind) {
    std::unique_ptr<Voice> gone;
    {
      OutputLock lock(*output_);
      const Voice* v = mixer_.find(h);
      if (v && v->kind == kind) gone = mixer_.remove(h);
    }
    // `gone` (and its decoder) is destroyed here, outside the lock.
  }

  std::unique_ptr<AudioOutput> output_;
  Mixer mixer_;
  SpectrumFft fft_;
  std::vector<float> heard_ = std::vector<float>(SpectrumFft::kSize);
  Handle nextHandle_ = 1;
  bool running_ = false;
};

}  // namespace

std::unique_ptr<AudioEngine> makeEngine(std::unique_ptr<AudioOutput> output) {
  // Without an output the engine still works, silently: nothing ever advances the clock.
  if (!output) output = std::make_unique<HeadlessAudioOutput>();
  return std::make_unique<Engine>(std::move(output));
}

}  // namespace audio
