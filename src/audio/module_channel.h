// Tracker modules (XM, MOD, IT, S3M, ...) through libopenmpt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "audio/channel.h"

namespace audio {

// How the load flags shape the module's sound (libopenmpt render settings).
struct ModuleRenderSettings {
  int repeatCount = 0;         // -1 loops for ever
  int volumeRamping = -1;      // libopenmpt: -1 its default, 0 off, 1..10 softer
  int stereoSeparation = 100;  // percent, 0..200
  bool amigaResampler = false;
};
ModuleRenderSettings moduleSettingsFor(uint32_t flags, bool isAmigaMod);

// The largest module file that is read.
inline constexpr size_t kMaxModuleBytes = size_t(64) << 20;
// Where libopenmpt's messages go: nowhere. Lives as long as the program (modules keep it).
std::ostream& moduleLog();

// Null when libopenmpt does not take the data as a module.
std::unique_ptr<Channel> openModule(const std::vector<unsigned char>& bytes, uint32_t flags);

}  // namespace audio
