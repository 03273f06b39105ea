/*
 * Translates the desktop's command names, volumes and file locations to and from the player's
 * terms. The public functions share no state and can be called in any order. An unknown command
 * gives nullopt, while an out-of-range volume is clamped, so only the first needs handling by the
 * caller.
 */
#include "main/media_controls.h"

#include <cmath>
#include <utility>

#include "toolkit/os/native_names.h"

namespace artpack {
namespace {

constexpr std::pair<std::string_view, MediaCommand> kCommandNames[] = {
    {"play-pause", MediaCommand::PlayPause},
    {"play", MediaCommand::Play},
    {"pause", MediaCommand::Pause},
    {"stop", MediaCommand::Stop},
    {"next", MediaCommand::Next},
    {"previous", MediaCommand::Previous},
};

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

// A Windows drive ("/C:" at the start of the URL's path) keeps its colon, as file URLs write it.
bool driveColon(std::string_view path, size_t at) {
  return at == 2 && path[0] == '/' &&
         ((path[1] >= 'A' && path[1] <= 'Z') || (path[1] >= 'a' && path[1] <= 'z'));
}

}  // namespace

std::optional<MediaCommand> ParseMediaCommand(std::string_view name) {
  for (const auto& [text, command] : kCommandNames)
    if (text == name) return command;
  return std::nullopt;
}

int BarVolume(double volume) {
  if (!(volume > 0)) return 0;  // NaN too
  if (volume >= 1) return 100;
  // Rounding matters because decimal fractions are inexact: 0.29 * 100 comes out just below 29,
  // and a plain cast would give 28.
  return static_cast<int>(std::lround(volume * 100));
}

std::string FileUrl(std::string_view absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  const std::string path = tk::os::urlPath(absolutePath);
  for (size_t i = 0; i < path.size(); ++i) {
    const char ch = path[i];
    // Where char is signed, a byte above 127 would be negative and index outside kHex, so it is
    // made unsigned first; 0xC3 then becomes %C3.
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c) || (c == ':' && driveColon(path, i))) {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

}  // namespace artpack
