// The desktop's player controls: their commands are the transport buttons' own handlers,
// their state is read from the player and the engine.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "main/form1.h"
#include "toolkit/application.h"

namespace artpack {
namespace {

bool blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

}  // namespace

void TForm1::RunMediaCommand(MediaCommand command) {
  if (app().errorBoxOpen()) return;  // it takes all input, as it does the clicks
  switch (command) {
    case MediaCommand::Play:
      btnplayClick();
      break;
    case MediaCommand::Pause:
      btnpauseClick();
      break;
    case MediaCommand::Stop:
      btnstopClick();
      break;
    case MediaCommand::Next:
      btnnextClick();
      break;
    case MediaCommand::Previous:
      btnprevClick();
      break;
    case MediaCommand::PlayPause:
      if (MediaNow().status != PlaybackStatus::Playing) {
        btnplayClick();  // resumes what was paused, or opens the current track again
      } else {
        // A track changed while paused plays with Paused still set, and the first Pause
        // press only clears it (docs/BEHAVIOUR.md): the key pauses what is heard.
        if (player.Paused) btnpauseClick();
        btnpauseClick();
      }
      break;
  }
}

void TForm1::SetMediaVolume(int X) {
  if (app().errorBoxOpen()) return;
  SetVolumeFromBar(X);
}

MediaState TForm1::MediaNow() {
  MediaState s;
  const audio::Handle h = player.CurrentHandle();
  if (h != 0 && engine().BASS_ChannelIsActive(h) == 1) s.status = PlaybackStatus::Playing;
  else if (player.Paused) s.status = PlaybackStatus::Paused;
  s.file = player.PlayingFile;
  if (!s.file.empty()) {
    const std::string title =
        player.CurrentIsModule ? engine().BASS_MusicGetName(player.MusicHandle) : std::string();
    s.title = blank(title) ? s.file : title;
    s.url = FileUrl(AbsolutePath(player.PlayingPath()));
    const auto& list = player.MusicFiles;
    const auto it = std::find(list.begin(), list.end(), s.file);
    if (it != list.end()) s.track = static_cast<int>(it - list.begin());
  }
  s.volume = std::clamp(player.Volume, 0, 100);
  s.canPlay = player.AudioReady && !player.MusicFiles.empty();
  return s;
}

}  // namespace artpack
