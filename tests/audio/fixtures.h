// Small audio files made by the tests themselves, and a rig that runs the engine on the
// headless output while recording every frame it mixes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_output_headless.h"
#include "temp_tree.h"

namespace audio_test {

using Bytes = std::vector<unsigned char>;

// A 4-channel ProTracker module: a looped single-cycle sine sample, one pattern of `rows`
// rows that plays a different pitch on every row in channels 0 and 1 (left and right), then
// breaks back to the start. At speed 6 / 125 BPM a row lasts 120 ms.
Bytes makeModFile(const std::string& title, int rows = 16);
constexpr int kModRowMs = 120;

// Scratch folder removed with everything in it at the end of the test.
class TempDir {
 public:
  std::string file(const std::string& name) const { return (tree_.root() / name).string(); }

 private:
  artpack::testing_support::TempTree tree_;
};

void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);

// 16-bit PCM WAV of a sine (the same in every channel).
void writeSineWav(const std::string& path, int rate, int channels, double seconds, double hz,
                  double amplitude);
// Encodes with /usr/bin/lame; false when lame is not installed or fails.
bool lameAvailable();
bool encodeMp3(const std::string& wav, const std::string& mp3);
// A sine MP3 in `dir`, or "" without lame.
std::string makeSineMp3(const TempDir& dir, const std::string& name, int rate, int channels,
                        double seconds, double hz, double amplitude);

// Engine over a headless output, started with BASS_Init unless told otherwise.
class Rig {
 public:
  explicit Rig(bool init = true);
  // Moves the virtual clock on by `ms` and gives the stereo frames rendered in that step.
  std::vector<float> advance(int64_t ms);
  audio::AudioEngine& engine() { return *engine_; }
  audio::HeadlessAudioOutput& output() { return *output_; }

 private:
  audio::HeadlessAudioOutput* output_;
  std::unique_ptr<audio::AudioEngine> engine_;
  std::vector<float> pending_;
  int64_t nowMs_ = 0;
};

double rms(const std::vector<float>& samples);
double peak(const std::vector<float>& samples);
// Index of the largest value in bins [from, count).
int peakBin(const float* bins, int count, int from = 1);

}  // namespace audio_test
