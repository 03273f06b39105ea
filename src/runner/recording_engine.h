#pragma once
// An engine wrapper that forwards every call and keeps a log of it, so that scenarios can
// check the order of frees, opens, volume and play calls.
#include <string>
#include <vector>

#include "audio/audio_engine.h"

namespace artpack {

struct EngineCall {
  std::string op;
  std::string role;  // what the handle was to the player at the call: music, stream, zero, other
  uint32_t flags = 0;
  bool restart = false;
  int volume = 0;
  std::string path;
  uint32_t result = 0;
};

class RecordingEngine : public audio::AudioEngine {
 public:
  explicit RecordingEngine(audio::AudioEngine* inner) : inner_(inner) {}
  std::vector<EngineCall> log;
  void mark(const std::string& what) {
    EngineCall c;
    c.op = what;
    log.push_back(std::move(c));
  }

  bool BASS_Init(int device, uint32_t freq, uint32_t flags) override;
  void BASS_Free() override;
  audio::Handle BASS_MusicLoad(const std::string& path, uint32_t flags) override;
  audio::Handle BASS_StreamCreateFile(const std::string& path, uint32_t flags) override;
  void BASS_MusicFree(audio::Handle h) override;
  void BASS_StreamFree(audio::Handle h) override;
  std::string BASS_MusicGetName(audio::Handle h) override;
  bool BASS_ChannelPlay(audio::Handle h, bool restart) override;
  bool BASS_ChannelStop(audio::Handle h) override;
  bool BASS_ChannelSetPosition(audio::Handle h, uint64_t pos) override;
  bool BASS_ChannelSetAttributes(audio::Handle h, int freq, int volume, int pan) override;
  int BASS_ChannelIsActive(audio::Handle h) override;
  int BASS_ChannelGetData(audio::Handle h, float* buffer, uint32_t lengthFlags) override;

 private:
  EngineCall& add(const char* op, audio::Handle h);
  audio::Handle recordOpen(const char* op, const std::string& path, uint32_t flags,
                           audio::Handle h);
  audio::AudioEngine* inner_;  // may be null: then every open fails
  // The player keeps the last module and the last stream it opened: their handles name the
  // roles "music" and "stream" (also before the player's window exists).
  audio::Handle lastMusic_ = 0, lastStream_ = 0;
};

}  // namespace artpack
