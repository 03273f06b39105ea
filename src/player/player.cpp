/*
 * Plays one track at a time through two channels, a module handle and a stream handle. Opening a
 * track from the list frees both handles, loads the file into one of them, applies the stored
 * volume and starts it. StartPlayer has to run first, because the transport buttons return at once
 * until it sets AudioReady. CurrentTrack, CurrentIsModule and Paused are shared by the operations
 * and decide which channel is acted on and whether play resumes it or opens a file.
 */
#include "player/player.h"

#include <algorithm>

#include "toolkit/file_names.h"

namespace artpack {

Player::Player(audio::AudioEngine& engine, std::string musicFolder)
    : engine_(engine), musicFolder_(std::move(musicFolder)) {}

// Volume outlives the channels: SetVolume stores it, and this puts it on a handle opened later.
void Player::VolumeOn(audio::Handle h) { engine_.BASS_ChannelSetAttributes(h, -1, Volume, -1); }

void Player::NowPlaying(const std::string& title) {
  if (onNowPlaying) onNowPlaying(title);
}

void Player::Changed() {
  if (onChanged) onChanged();
}

void Player::StartPlayer(const std::string& themeName) {
  engine_.BASS_Init(1, 44100, 0);
  PlayingFile = themeName;
  MusicHandle = engine_.BASS_MusicLoad(MusicPath(themeName), audio::kLoop);
  if (MusicHandle != 0) engine_.BASS_ChannelPlay(MusicHandle, false);
  VolumeOn(MusicHandle);
  VolumeOn(StreamHandle);
  // Set whether or not the theme opened, so the buttons can still start a track from the list.
  AudioReady = true;
  Changed();
}

void Player::btnplayClick() {
  if (!AudioReady) return;
  // A paused channel goes on from where it stopped, without reopening the file. Otherwise play
  // opens the CurrentTrack entry afresh, which also replaces the theme.
  if (Paused) {
    engine_.BASS_ChannelPlay(CurrentHandle(), false);
  } else if (!MusicFiles.empty() && CurrentTrack >= 0 &&
             CurrentTrack < static_cast<int>(MusicFiles.size())) {
    const std::string& name = MusicFiles[CurrentTrack];
    engine_.BASS_MusicFree(MusicHandle);
    engine_.BASS_StreamFree(StreamHandle);
    PlayingFile = name;
    if (CurrentIsModule) {
      MusicHandle = engine_.BASS_MusicLoad(MusicPath(name), audio::kRampingSurround);
      if (MusicHandle != 0) engine_.BASS_ChannelPlay(MusicHandle, false);
      // A module is announced by the title stored inside it, a stream by its file name.
      NowPlaying(engine_.BASS_MusicGetName(MusicHandle));
    } else {
      StreamHandle = engine_.BASS_StreamCreateFile(MusicPath(name), audio::kLoop);
      if (StreamHandle != 0) engine_.BASS_ChannelPlay(StreamHandle, true);
      NowPlaying(name);
      CurrentIsModule = false;
    }
    VolumeOn(MusicHandle);
    VolumeOn(StreamHandle);
  }
  Paused = false;
  Changed();
}

void Player::btnpauseClick() {
  if (!AudioReady) return;
  // The button is a toggle: a second press resumes, just as play does.
  if (Paused) {
    engine_.BASS_ChannelPlay(CurrentHandle(), false);
    Paused = false;
  } else {
    engine_.BASS_ChannelStop(CurrentHandle());
    Paused = true;
  }
  Changed();
}

void Player::btnstopClick() {
  if (!AudioReady) return;
  engine_.BASS_ChannelStop(MusicHandle);
  engine_.BASS_ChannelStop(StreamHandle);
  engine_.BASS_ChannelSetPosition(MusicHandle, 0);
  engine_.BASS_ChannelSetPosition(StreamHandle, 0);
  // With Paused cleared, the next play reopens the listed track instead of resuming this channel.
  Paused = false;
  Changed();
}

void Player::btnnextClick() {
  if (!AudioReady || MusicFiles.empty()) return;
  const int last = static_cast<int>(MusicFiles.size()) - 1;
  // At the end, -1 makes the next line step to 0. With three tracks, 2 becomes -1 and then 0; a
  // single track is reopened.
  if (CurrentTrack == last) CurrentTrack = -1;
  CurrentTrack = CurrentTrack < last ? CurrentTrack + 1 : 0;
  SwitchToTrack();
}

void Player::btnprevClick() {
  if (!AudioReady || MusicFiles.empty()) return;
  // From the first track this wraps to the last: with three tracks, 0 gives 2.
  CurrentTrack = CurrentTrack > 0 ? CurrentTrack - 1 : static_cast<int>(MusicFiles.size()) - 1;
  // From beyond the end (a list that shrank cannot happen, but stay inside it).
  CurrentTrack = std::min(CurrentTrack, static_cast<int>(MusicFiles.size()) - 1);
  SwitchToTrack();
}

bool Player::IsMp3Name(const std::string& name) { return tk::HasExtension(name, kStreamExtension); }

void Player::SwitchToTrack() {
  // A copy, so the name stays valid even if a callback changes MusicFiles.
  const std::string name = MusicFiles[CurrentTrack];
  engine_.BASS_MusicFree(MusicHandle);
  engine_.BASS_StreamFree(StreamHandle);
  PlayingFile = name;
  // The extension alone decides here; any name that is not an MP3 is opened as a module.
  if (IsMp3Name(name)) {
    StreamHandle = engine_.BASS_StreamCreateFile(MusicPath(name), audio::kLoop);
    VolumeOn(MusicHandle);
    VolumeOn(StreamHandle);
    if (StreamHandle != 0) engine_.BASS_ChannelPlay(StreamHandle, true);
    NowPlaying(name);
    CurrentIsModule = false;
    if (onTrackSwitched) onTrackSwitched(CurrentTrack);
  } else {
    MusicHandle = engine_.BASS_MusicLoad(MusicPath(name), audio::kRampingSurround);
    VolumeOn(MusicHandle);
    VolumeOn(StreamHandle);
    if (MusicHandle != 0) engine_.BASS_ChannelPlay(MusicHandle, false);
    NowPlaying(engine_.BASS_MusicGetName(MusicHandle));
    if (onTrackSwitched) onTrackSwitched(CurrentTrack);
    CurrentIsModule = true;
  }
  Changed();
}

// The caller says which kind the file is, and AudioReady is not tested. Both handles are freed in
// either case, since the previous track may have used the other channel.
void Player::PlayListedFile(int index, const std::string& name, bool isModule) {
  PlayingFile = name;
  if (isModule) {
    engine_.BASS_StreamFree(StreamHandle);
    engine_.BASS_MusicFree(MusicHandle);
    // Opened with kLoop, unlike the kRampingSurround of play, next and previous.
    MusicHandle = engine_.BASS_MusicLoad(MusicPath(name), audio::kLoop);
    VolumeOn(MusicHandle);
    if (MusicHandle != 0) engine_.BASS_ChannelPlay(MusicHandle, false);
    NowPlaying(engine_.BASS_MusicGetName(MusicHandle));
    CurrentTrack = index;
    CurrentIsModule = true;
  } else {
    engine_.BASS_MusicFree(MusicHandle);
    engine_.BASS_StreamFree(StreamHandle);
    StreamHandle = engine_.BASS_StreamCreateFile(MusicPath(name), audio::kLoop);
    VolumeOn(StreamHandle);
    if (StreamHandle != 0) engine_.BASS_ChannelPlay(StreamHandle, true);
    NowPlaying(name);
    CurrentTrack = index;
    CurrentIsModule = false;
  }
  Changed();
}

// Handles are reported only as open or not. Their lambdas capture this, so they may be called only
// while the Player exists.
tk::StateFields Player::StateFields() const {
  return {tk::field("MusicFiles", MusicFiles),
          tk::field("CurrentTrack", CurrentTrack),
          tk::field("CurrentIsModule", CurrentIsModule),
          tk::field("Paused", Paused),
          tk::field("AudioReady", AudioReady),
          tk::field("Volume", Volume),
          {"MusicHandle", [this] { return MusicHandle != 0; }},
          {"StreamHandle", [this] { return StreamHandle != 0; }}};
}

void Player::SetVolume(int X) {
  engine_.BASS_ChannelSetAttributes(MusicHandle, -1, X, -1);
  engine_.BASS_ChannelSetAttributes(StreamHandle, -1, X, -1);
  Volume = X;
  Changed();
}

}  // namespace artpack
