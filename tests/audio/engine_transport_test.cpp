// Play, stop, resume, restart, rewind and loop, for modules and MP3 streams alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/voice.h"
#include "fixtures.h"

using namespace audio;
using namespace audio_test;

namespace {

enum class Kind { Module, Mp3 };

struct Source {
  const char* name;
  Kind kind;
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

class Transport : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    if (GetParam().kind == Kind::Module) {
      path = dir.file("tune.mod");
      writeFile(path, makeModFile("transport", 16));  // 16 rows: 1.92 s
      lengthMs = 16 * kModRowMs;
    } else {
      // A steady sine: a channel one frame out of step shows as a phase error.
      path = makeSineMp3(dir, "tone", 44100, 2, 1.0, 440.0, 0.5);
      if (path.empty()) GTEST_SKIP() << "lame is not installed";
      lengthMs = 1000;
    }
  }

  Handle open(Rig& rig, uint32_t flags) {
    AudioEngine& e = rig.engine();
    return GetParam().kind == Kind::Module ? e.BASS_MusicLoad(path, flags)
                                           : e.BASS_StreamCreateFile(path, flags);
  }

  // The first `ms` of the channel played without interruption.
  std::vector<float> continuous(int64_t ms) {
    Rig rig;
    const Handle h = open(rig, kLoop);
    rig.engine().BASS_ChannelPlay(h, false);
    return rig.advance(ms);
  }

  TempDir dir;
  std::string path;
  int64_t lengthMs = 0;
};

std::vector<float> concat(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<float> slice(const std::vector<float>& v, int64_t fromMs, int64_t toMs) {
  const auto at = [](int64_t ms) { return size_t(ms * 44100 / 1000) * 2; };
  return std::vector<float>(v.begin() + at(fromMs), v.begin() + at(toMs));
}

double maxDiff(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return 1e9;
  double d = 0;
  for (size_t i = 0; i < a.size(); ++i) d = std::max(d, double(std::fabs(a[i] - b[i])));
  return d;
}

// What follows the fade a stop, a jump or a free leaves at the start of `v`.
std::vector<float> afterFade(const std::vector<float>& v) {
  const size_t skip = std::min(v.size(), size_t(kFadeFrames) * 2);
  return std::vector<float>(v.begin() + std::ptrdiff_t(skip), v.end());
}

// The largest difference outside the fade-in that starts at `fromMs`; inside it the sound may
// only be quieter than the reference.
double maxDiffAroundFadeIn(const std::vector<float>& got, const std::vector<float>& want,
                           int64_t fromMs) {
  if (got.size() != want.size()) return 1e9;
  const size_t begin = size_t(fromMs * 44100 / 1000) * 2, end = begin + size_t(kFadeFrames) * 2;
  double d = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    const bool inFade = i >= begin && i < end;
    d = std::max(d, inFade ? std::max(0.0, std::fabs(double(got[i])) - std::fabs(double(want[i])))
                           : std::fabs(double(got[i]) - double(want[i])));
  }
  return d;
}

TEST_P(Transport, StopKeepsThePositionAndPlayGoesOn) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = open(rig, kLoop);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  const auto first = rig.advance(400);
  ASSERT_TRUE(e.BASS_ChannelStop(h));
  EXPECT_EQ(e.BASS_ChannelIsActive(h), 0);
  EXPECT_EQ(peak(afterFade(rig.advance(300))), 0.0) << "a stopped channel sounds";
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  EXPECT_EQ(e.BASS_ChannelIsActive(h), 1);
  const auto second = rig.advance(400);
  // The same music from where it stopped: nothing skipped, only faded in.
  EXPECT_LT(maxDiffAroundFadeIn(concat(first, second), continuous(800), 400), 1e-5);
}

TEST_P(Transport, PlayWithRestartStartsFromTheBeginning) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = open(rig, kLoop);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  rig.advance(500);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, true));
  const auto again = rig.advance(400);
  const auto start = continuous(400);
  // Under the fading end of what played before, the start; from then on the start alone.
  EXPECT_LT(maxDiff(afterFade(again), afterFade(start)), 1e-5);
  EXPECT_GT(rms(start), 0.01);
}

TEST_P(Transport, PlayWithoutRestartWhilePlayingChangesNothing) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = open(rig, kLoop);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  const auto first = rig.advance(300);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  const auto second = rig.advance(300);
  EXPECT_LT(maxDiff(concat(first, second), continuous(600)), 1e-5);
}

TEST_P(Transport, SetPositionZeroRewindsAStoppedChannel) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = open(rig, kLoop);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  rig.advance(500);
  ASSERT_TRUE(e.BASS_ChannelStop(h));
  ASSERT_TRUE(e.BASS_ChannelSetPosition(h, 0));
  EXPECT_EQ(e.BASS_ChannelIsActive(h), 0) << "rewinding must not start the channel";
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  EXPECT_LT(maxDiff(afterFade(rig.advance(400)), afterFade(continuous(400))), 1e-5);
}

TEST_P(Transport, SetPositionMovesToTheGivenByteOffset) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = open(rig, kLoop);
  constexpr uint64_t kBytesPerFrame = 4;
  constexpr int64_t kAtMs = 2 * kModRowMs;  // a row start, where a module can land exactly
  ASSERT_TRUE(e.BASS_ChannelSetPosition(h, uint64_t(kAtMs * 44100 / 1000) * kBytesPerFrame));
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  const auto landed = rig.advance(200);
  const auto reference = slice(continuous(kAtMs + 200), kAtMs, kAtMs + 200);
  // A module fades in its notes after a jump; from 50 ms on the two must agree.
  EXPECT_LT(maxDiff(slice(landed, 50, 200), slice(reference, 50, 200)), 1e-5);
}

TEST_P(Transport, LoopingChannelPlaysOnPastItsEnd) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = open(rig, GetParam().kind == Kind::Module ? kRampingSurround : kLoop);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  rig.advance(lengthMs * 2 + 200);
  EXPECT_EQ(e.BASS_ChannelIsActive(h), 1);
  EXPECT_GT(rms(rig.advance(300)), 0.01);
}

TEST_P(Transport, ChannelWithoutLoopEndsAndFallsSilent) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = open(rig, 0);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  EXPECT_GT(rms(rig.advance(300)), 0.01);
  rig.advance(lengthMs + 500);
  EXPECT_EQ(e.BASS_ChannelIsActive(h), 0);
  EXPECT_EQ(peak(rig.advance(200)), 0.0);
  // Played again from the start it sounds once more.
  ASSERT_TRUE(e.BASS_ChannelPlay(h, true));
  EXPECT_GT(rms(rig.advance(200)), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Transport,
                         ::testing::Values(Source{"Module", Kind::Module},
                                           Source{"Mp3", Kind::Mp3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
