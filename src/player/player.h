#pragma once
// The player: the music list, the track that plays and its two channels (a module and an MP3
// stream), driven by the five transport buttons and by tracks chosen in the list. The order
// of frees, opens, volume calls and restart flags is deliberate (see docs/BEHAVIOUR.md); every
// track loops until the user changes it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_engine.h"
#include "toolkit/state_fields.h"

namespace artpack {

// The music files the player tells apart: modules open as music, MP3 files as streams.
inline constexpr std::string_view kModuleExtensions[] = {".xm", ".it", ".s3m", ".mod"};
inline constexpr std::string_view kStreamExtension = ".mp3";

class Player {
 public:
  // `musicFolder` is prefixed to a music file's name to open it.
  Player(audio::AudioEngine& engine, std::string musicFolder);

  std::vector<std::string> MusicFiles;
  audio::Handle MusicHandle = 0, StreamHandle = 0;
  int CurrentTrack = 0;
  bool CurrentIsModule = true;
  bool Paused = false;
  bool AudioReady = false;
  int Volume = 90;
  // The file the channels were last opened from (the theme at first): what the desktop's
  // player controls show. Kept out of StateFields: the runner's state stays as recorded.
  std::string PlayingFile;

  // What the window shows of the player: the title of what starts playing, and the list
  // entry of a track reached by next or previous.
  std::function<void(const std::string& title)> onNowPlaying;
  std::function<void(int index)> onTrackSwitched;
  // After every operation that may have changed what plays, how or how loud (the desktop's
  // player controls follow it).
  std::function<void()> onChanged;

  audio::Handle CurrentHandle() const { return CurrentIsModule ? MusicHandle : StreamHandle; }
  // Where PlayingFile is opened from (relative to the working directory).
  std::string PlayingPath() const { return MusicPath(PlayingFile); }

  // Opens the engine and plays the theme file `themeName`, looping.
  void StartPlayer(const std::string& themeName);
  void btnplayClick();
  void btnpauseClick();
  void btnstopClick();
  void btnnextClick();
  void btnprevClick();
  void PlayListedFile(int index, const std::string& name, bool isModule);
  // The volume bar moved to X (0 to 100): both channels follow.
  void SetVolume(int X);
  static bool IsMp3Name(const std::string& name);

  tk::StateFields StateFields() const;

 private:
  void SwitchToTrack();
  void VolumeOn(audio::Handle h);
  void NowPlaying(const std::string& title);
  void Changed();
  std::string MusicPath(const std::string& name) const { return musicFolder_ + name; }

  audio::AudioEngine& engine_;
  std::string musicFolder_;
};

}  // namespace artpack
