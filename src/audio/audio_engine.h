// The audio engine as the player sees it: the thirteen operations the program calls by name.
// Handles are nonzero; 0 means none or failure. Any operation on 0, on a freed handle or on a
// handle of the wrong kind does nothing. Freed handle values are never handed out again.
// All calls come from one thread (the GUI thread); the engine mixes on the output's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace audio {

using Handle = uint32_t;

// Load/create flags. kRampingSurround = loop (0x4) | ramping (0x200) | surround (0x800)
// | surround mode 2 (0x1000).
constexpr uint32_t kLoop = 4;
constexpr uint32_t kRamping = 0x200;
constexpr uint32_t kSurround = 0x800;
constexpr uint32_t kSurround2 = 0x1000;
constexpr uint32_t kRampingSurround = 6660;
static_assert(kRampingSurround == (kLoop | kRamping | kSurround | kSurround2));

// BASS_ChannelGetData length flag: 512 FFT magnitudes of the last 1024 samples heard.
constexpr uint32_t kFft1024 = 0x80000001;
constexpr int kFftBins = 512;
constexpr int kFftBytes = kFftBins * int(sizeof(float));

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // Opens the output. device and freq are accepted as given; the output always runs at
  // 44100 Hz stereo. False when no output can be opened or the engine already runs.
  virtual bool BASS_Init(int device, uint32_t freq, uint32_t flags) = 0;
  // Closes the output and frees every channel. Safe when never initialised.
  virtual void BASS_Free() = 0;

  virtual Handle BASS_MusicLoad(const std::string& path, uint32_t flags) = 0;
  virtual Handle BASS_StreamCreateFile(const std::string& path, uint32_t flags) = 0;
  virtual void BASS_MusicFree(Handle h) = 0;
  virtual void BASS_StreamFree(Handle h) = 0;
  // The module's title; empty for 0, a stream or a freed handle.
  virtual std::string BASS_MusicGetName(Handle h) = 0;

  // restart: from the start; otherwise a stopped channel goes on where it stopped.
  virtual bool BASS_ChannelPlay(Handle h, bool restart) = 0;
  // Stops and keeps the position.
  virtual bool BASS_ChannelStop(Handle h) = 0;
  // pos in bytes of 16-bit stereo output (4 bytes a frame); 0 = back to the start.
  virtual bool BASS_ChannelSetPosition(Handle h, uint64_t pos) = 0;
  // freq: ignored (channels play at their own rate). volume: 0 silent .. 100 full, values
  // outside are clamped. pan: -100 left .. 100 right as a balance, clamped.
  virtual bool BASS_ChannelSetAttributes(Handle h, int freq, int volume, int pan) = 0;
  // 1 while playing, else 0.
  virtual int BASS_ChannelIsActive(Handle h) = 0;
  // With kFft1024: writes 512 floats, the FFT magnitudes of the last 1024 samples of this
  // channel that the output has played, and returns the bytes written (2048). 0 for an
  // unknown handle or another length flag (the buffer is then left alone).
  virtual int BASS_ChannelGetData(Handle h, float* buffer, uint32_t lengthFlags) = 0;
};

class AudioOutput;

// The real engine (libopenmpt for modules, libmpg123 for MP3) mixing into `output`.
std::unique_ptr<AudioEngine> makeEngine(std::unique_ptr<AudioOutput> output);

}  // namespace audio
