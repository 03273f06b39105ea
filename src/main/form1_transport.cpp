// The player's transport: the theme at start-up, the five buttons and a track chosen in the
// list. The order of frees, opens, volume calls and restart flags is deliberate (see
// docs/BEHAVIOUR.md); every track loops until the user changes it.
#include <algorithm>

#include "main/catalogue.h"
#include "main/content_paths.h"
#include "main/form1.h"
#include "toolkit/canvas.h"

namespace artpack {

std::string TForm1::MusicPath(const std::string& name) const {
  return ContentPath(kMusicFolder, name);
}

void TForm1::VolumeOn(audio::Handle h) { engine().BASS_ChannelSetAttributes(h, -1, Volume, -1); }

void TForm1::SetNowPlaying(const std::string& title) {
  currentsong->setCaption(title + std::string(kSpacesAfterTitle, ' '));
  TickerDelay = 0;
}

void TForm1::StartPlayer() {
  engine().BASS_Init(1, 44100, 0);
  Spectrum = std::make_unique<TSpectrum>(PaintFrame->width(), PaintFrame->height());
  MusicHandle = engine().BASS_MusicLoad(MusicPath(std::string(kThemeName)), audio::kLoop);
  if (MusicHandle != 0) engine().BASS_ChannelPlay(MusicHandle, false);
  VolumeOn(MusicHandle);
  VolumeOn(StreamHandle);
  AudioReady = true;
}

void TForm1::btnplayClick() {
  if (!AudioReady) return;
  if (Paused) {
    engine().BASS_ChannelPlay(CurrentHandle(), false);
  } else if (!MusicFiles.empty() && CurrentTrack >= 0 &&
             CurrentTrack < static_cast<int>(MusicFiles.size())) {
    const std::string& name = MusicFiles[CurrentTrack];
    engine().BASS_MusicFree(MusicHandle);
    engine().BASS_StreamFree(StreamHandle);
    if (CurrentIsModule) {
      MusicHandle = engine().BASS_MusicLoad(MusicPath(name), audio::kRampingSurround);
      if (MusicHandle != 0) engine().BASS_ChannelPlay(MusicHandle, false);
      SetNowPlaying(engine().BASS_MusicGetName(MusicHandle));
    } else {
      StreamHandle = engine().BASS_StreamCreateFile(MusicPath(name), audio::kLoop);
      if (StreamHandle != 0) engine().BASS_ChannelPlay(StreamHandle, true);
      SetNowPlaying(name);
      CurrentIsModule = false;
    }
    VolumeOn(MusicHandle);
    VolumeOn(StreamHandle);
  }
  Paused = false;
}

void TForm1::btnpauseClick() {
  if (!AudioReady) return;
  if (Paused) {
    engine().BASS_ChannelPlay(CurrentHandle(), false);
    Paused = false;
  } else {
    engine().BASS_ChannelStop(CurrentHandle());
    Paused = true;
  }
}

void TForm1::btnstopClick() {
  if (!AudioReady) return;
  engine().BASS_ChannelStop(MusicHandle);
  engine().BASS_ChannelStop(StreamHandle);
  engine().BASS_ChannelSetPosition(MusicHandle, 0);
  engine().BASS_ChannelSetPosition(StreamHandle, 0);
  tk::Canvas& c = PaintFrame->canvas();
  c.pen.color = tk::colors::black;
  c.brush.color = tk::colors::black;
  c.Rectangle(0, 0, PaintFrame->width(), PaintFrame->height());
  Paused = false;
}

void TForm1::btnnextClick() {
  if (!AudioReady || MusicFiles.empty()) return;
  const int last = static_cast<int>(MusicFiles.size()) - 1;
  if (CurrentTrack == last) CurrentTrack = -1;
  CurrentTrack = CurrentTrack < last ? CurrentTrack + 1 : 0;
  SwitchToTrack();
}

void TForm1::btnprevClick() {
  if (!AudioReady || MusicFiles.empty()) return;
  CurrentTrack = CurrentTrack > 0 ? CurrentTrack - 1 : static_cast<int>(MusicFiles.size()) - 1;
  // From beyond the end (a list that shrank cannot happen, but stay inside it).
  CurrentTrack = std::min(CurrentTrack, static_cast<int>(MusicFiles.size()) - 1);
  SwitchToTrack();
}

bool TForm1::IsMp3Name(const std::string& name) {
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  const size_t at = lower.find(".mp3");
  // 1-based position p of the first ".mp3"; true when p + 3 equals the length.
  return at != std::string::npos && at + 1 + 3 == lower.size();
}

void TForm1::SwitchToTrack() {
  const std::string name = MusicFiles[CurrentTrack];
  engine().BASS_MusicFree(MusicHandle);
  engine().BASS_StreamFree(StreamHandle);
  if (IsMp3Name(name)) {
    StreamHandle = engine().BASS_StreamCreateFile(MusicPath(name), audio::kLoop);
    VolumeOn(MusicHandle);
    VolumeOn(StreamHandle);
    if (StreamHandle != 0) engine().BASS_ChannelPlay(StreamHandle, true);
    SetNowPlaying(name);
    CurrentIsModule = false;
    if (MusicListShown) files->setItemIndex(CurrentTrack);
  } else {
    MusicHandle = engine().BASS_MusicLoad(MusicPath(name), audio::kRampingSurround);
    VolumeOn(MusicHandle);
    VolumeOn(StreamHandle);
    if (MusicHandle != 0) engine().BASS_ChannelPlay(MusicHandle, false);
    SetNowPlaying(engine().BASS_MusicGetName(MusicHandle));
    if (MusicListShown) files->setItemIndex(CurrentTrack);
    CurrentIsModule = true;
  }
}

void TForm1::PlayListedFile(int index, const std::string& name, bool isModule) {
  if (isModule) {
    engine().BASS_StreamFree(StreamHandle);
    engine().BASS_MusicFree(MusicHandle);
    MusicHandle = engine().BASS_MusicLoad(MusicPath(name), audio::kLoop);
    VolumeOn(MusicHandle);
    if (MusicHandle != 0) engine().BASS_ChannelPlay(MusicHandle, false);
    SetNowPlaying(engine().BASS_MusicGetName(MusicHandle));
    CurrentTrack = index;
    CurrentIsModule = true;
  } else {
    engine().BASS_MusicFree(MusicHandle);
    engine().BASS_StreamFree(StreamHandle);
    StreamHandle = engine().BASS_StreamCreateFile(MusicPath(name), audio::kLoop);
    VolumeOn(StreamHandle);
    if (StreamHandle != 0) engine().BASS_ChannelPlay(StreamHandle, true);
    SetNowPlaying(name);
    CurrentTrack = index;
    CurrentIsModule = false;
  }
}

}  // namespace artpack
