#pragma once
// The desktop's player controls (the keyboard's media keys, a desktop's player widget,
// playerctl): what they may ask of the player and what they show of it. The main window
// implements MediaTransport with its own transport handlers, so a command from the desktop
// does exactly what the click on that button does; a platform's MediaControls (src/desktop/)
// talks to the desktop and is told whenever the player may have changed.
#include <optional>
#include <string>
#include <string_view>

namespace artpack {

enum class MediaCommand { PlayPause, Play, Pause, Stop, Next, Previous };

enum class PlaybackStatus { Playing, Paused, Stopped };

// What the controls show. Equal states show the same.
struct MediaState {
  PlaybackStatus status = PlaybackStatus::Stopped;
  std::string file;      // the music file the channels were opened from, empty before any
  std::string title;     // the module's own title where it has one, else the file's name
  std::string url;       // file:// URL of the file
  int track = -1;        // its entry in the music list, -1 when not listed
  int volume = 0;        // as heard, 0..100: the bar's value clamped (the engine clamps it so)
  bool canPlay = false;  // the engine runs and the music list is not empty
  bool operator==(const MediaState&) const = default;
};

class MediaTransport {
 public:
  // The button's click (PlayPause picks one, see docs/BEHAVIOUR.md). Ignored while the
  // error box is open, as a click would be.
  virtual void RunMediaCommand(MediaCommand command) = 0;
  // As the volume bar set to X (0..100); ignored while the error box is open.
  virtual void SetMediaVolume(int X) = 0;
  virtual MediaState MediaNow() = 0;

 protected:
  ~MediaTransport() = default;
};

class MediaControls {
 public:
  virtual ~MediaControls() = default;
  // The player may have changed: the controls compare and tell the desktop what did.
  virtual void PlayerChanged() = 0;
};

// "play-pause", "play", "pause", "stop", "next", "previous" (playerctl's names).
std::optional<MediaCommand> ParseMediaCommand(std::string_view name);
// A desktop's volume (1.0 full; below 0 is silence) on the bar's scale, 0..100.
int BarVolume(double volume);
// file:// URL of an absolute path, bytes outside the unreserved set percent-encoded.
std::string FileUrl(std::string_view absolutePath);

}  // namespace artpack
