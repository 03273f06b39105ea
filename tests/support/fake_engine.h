/*
 * Turns the calls that open, control or free audio into lines of text in one log, in the order
 * they arrive. Opens hand out numbered handles; play, stop and free maintain the set of playing
 * ones, which the activity query reads. The queries for name, activity and data add no line to the
 * log.
 */
#pragma once
// An audio engine that plays nothing and writes down every call, for checking the order of
// the player's calls. Opens succeed for paths in `openable`.
#include <set>
#include <string>
#include <vector>

#include "audio/audio_engine.h"

namespace artpack::testing_support {

class FakeEngine : public audio::AudioEngine {
 public:
  // Compared as whole strings, so a path must be spelled exactly as the player passes it.
  std::set<std::string> openable;
  std::vector<std::string> calls;
  std::set<audio::Handle> playing, freed;
  // Starts at 1 because 0 means a failed open. Music and streams share the count, so a number is
  // not handed out twice.
  audio::Handle next = 1;

  std::string h(audio::Handle x) const { return x == 0 ? "0" : "h" + std::to_string(x); }
  bool BASS_Init(int, uint32_t, uint32_t) override { calls.push_back("Init"); return true; }
  void BASS_Free() override { calls.push_back("Free"); }
  audio::Handle open(const char* op, const std::string& path, uint32_t flags) {
    // A refused open logs "-> 0" and uses up no number: after h2, the next success is still h3.
    const audio::Handle r = openable.count(path) ? next++ : 0;
    calls.push_back(std::string(op) + " " + path + " " + std::to_string(flags) + " -> " + h(r));
    return r;
  }
  audio::Handle BASS_MusicLoad(const std::string& p, uint32_t f) override { return open("MusicLoad", p, f); }
  audio::Handle BASS_StreamCreateFile(const std::string& p, uint32_t f) override { return open("StreamCreate", p, f); }
  void BASS_MusicFree(audio::Handle x) override { calls.push_back("MusicFree " + h(x)); playing.erase(x); }
  void BASS_StreamFree(audio::Handle x) override { calls.push_back("StreamFree " + h(x)); playing.erase(x); }
  std::string BASS_MusicGetName(audio::Handle x) override { return x ? "Title" + std::to_string(x) : ""; }
  bool BASS_ChannelPlay(audio::Handle x, bool restart) override {
    calls.push_back("Play " + h(x) + (restart ? " restart" : ""));
    // Playing handle 0 is logged too, but it does not count as playing and the call returns false.
    if (x) playing.insert(x);
    return x != 0;
  }
  bool BASS_ChannelStop(audio::Handle x) override { calls.push_back("Stop " + h(x)); playing.erase(x); return true; }
  bool BASS_ChannelSetPosition(audio::Handle x, uint64_t p) override {
    calls.push_back("SetPosition " + h(x) + " " + std::to_string(p));
    return true;
  }
  bool BASS_ChannelSetAttributes(audio::Handle x, int, int volume, int) override {
    calls.push_back("Volume " + h(x) + " " + std::to_string(volume));
    return true;
  }
  int BASS_ChannelIsActive(audio::Handle x) override { return playing.count(x) ? 1 : 0; }
  int BASS_ChannelGetData(audio::Handle, float*, uint32_t) override { return 0; }
};

}  // namespace artpack::testing_support
