// Damaged files (bits flipped, bytes overwritten, cut short) must never crash, hang or make
// the mix go out of range. Fixed seeds keep every run the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include "fixtures.h"

using namespace audio;
using namespace audio_test;

namespace {

constexpr int kMutations = 300;

Bytes mutate(const Bytes& original, std::mt19937& rng, size_t hotPrefix) {
  Bytes b = original;
  auto pick = [&](size_t n) { return size_t(rng() % std::max<size_t>(n, 1)); };
  switch (rng() % 4) {
    case 0:  // flip a few bits, often in the header where the structure lives
      for (int i = 0, n = 1 + int(rng() % 8); i < n; ++i) {
        const size_t at = (rng() % 2) ? pick(std::min(hotPrefix, b.size())) : pick(b.size());
        b[at] ^= uint8_t(1u << (rng() % 8));
      }
      break;
    case 1:  // cut short
      b.resize(pick(b.size()));
      break;
    case 2: {  // overwrite a run with noise
      const size_t at = pick(b.size());
      for (size_t i = at; i < std::min(b.size(), at + 1 + pick(64)); ++i) b[i] = uint8_t(rng());
      break;
    }
    default:  // set a header byte to an extreme
      if (!b.empty()) b[pick(std::min(hotPrefix, b.size()))] = (rng() % 2) ? 0xFF : 0x00;
  }
  return b;
}

// Opens, plays, reads the spectrum, restarts and frees; checks the mix stays in range.
// False when the damaged file was refused.
bool exercise(Rig& rig, const std::string& path, bool module, uint32_t flags) {
  AudioEngine& e = rig.engine();
  const Handle h = module ? e.BASS_MusicLoad(path, flags) : e.BASS_StreamCreateFile(path, flags);
  if (h == 0) return false;
  e.BASS_MusicGetName(h);
  e.BASS_ChannelSetAttributes(h, -1, 90, -1);
  const auto inRange = [](const std::vector<float>& mix) {
    for (float v : mix) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << v;
  };
  e.BASS_ChannelPlay(h, !module);
  inRange(rig.advance(250));
  e.BASS_ChannelPlay(h, true);
  inRange(rig.advance(100));
  float frame[512];
  if (e.BASS_ChannelGetData(h, frame, kFft1024) != 0) {
    EXPECT_TRUE(std::all_of(frame, frame + 512, [](float m) { return std::isfinite(m); }));
  }
  module ? e.BASS_MusicFree(h) : e.BASS_StreamFree(h);
  return true;
}

void runMutations(const Bytes& original, bool module, size_t hotPrefix, unsigned seed,
                  int count = kMutations) {
  TempDir dir;
  const std::string path = dir.file(module ? "m.mod" : "m.mp3");
  std::mt19937 rng(seed);
  Rig rig;
  int played = 0;
  for (int i = 0; i < count; ++i) {
    writeFile(path, mutate(original, rng, hotPrefix));
    SCOPED_TRACE("mutation " + std::to_string(i));
    played += exercise(rig, path, module, i % 2 ? kLoop : kRampingSurround);
    if (::testing::Test::HasFailure()) return;  // one report is enough
  }
  // Most damage leaves a playable file: the decoders must really have been exercised.
  EXPECT_GT(played, count / 4);
}

TEST(Robustness, DamagedModulesNeverCrashOrHang) {
  runMutations(makeModFile("damaged", 32), /*module=*/true, 1084, 1234);
}

TEST(Robustness, DamagedMp3sNeverCrashOrHang) {
  if (!lameAvailable()) GTEST_SKIP() << "lame is not installed";
  TempDir dir;
  const std::string mp3 = makeSineMp3(dir, "s", 44100, 2, 0.5, 700, 0.7);
  runMutations(readFile(mp3), /*module=*/false, 2048, 4321);
}

TEST(Robustness, DamagedThemeNeverCrashesOrHangs) {
  const std::string theme = std::string(ARTPACK_ROOT) + "/content/Artpack/Music/zq_main.xm";
  if (!std::filesystem::exists(theme)) GTEST_SKIP() << "no theme module in the content folder";
  runMutations(readFile(theme), /*module=*/true, 400, 99, 100);
}

}  // namespace
