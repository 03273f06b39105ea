#pragma once
// A module parsed ahead of its load on a thread of its own: the program starts parsing its
// theme while the display is being opened, and the load that plays it takes the parsed
// module instead of parsing the file again. Only a module parsed from exactly the bytes that
// the load reads is taken, so a file that changed in between is simply parsed again.
#include <memory>
#include <string>
#include <vector>

namespace openmpt {
class module;
}

namespace audio {

// Starts reading and parsing `path`; a preload still pending is waited for and dropped.
void PreloadModule(const std::string& path);
// The module parsed from `bytes` by the last preload (waiting for it if need be), or null;
// either way the preload is used up.
std::unique_ptr<openmpt::module> TakePreloadedModule(const std::vector<unsigned char>& bytes);

}  // namespace audio
