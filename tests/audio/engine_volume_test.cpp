// Volume 0..100 as a linear gain, clamped outside that range, and pan as a balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fixtures.h"

using namespace audio;
using namespace audio_test;

namespace {

// Takes every second float, starting at `c`: 0 gives the left side and 1 the right.
std::vector<float> channelOf(const std::vector<float>& stereo, int c) {
  std::vector<float> out;
  for (size_t i = c; i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

class Volume : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.file("tune.mod");
    writeFile(path, makeModFile("volume"));
  }
  // 500 ms of the tune with the given attributes set before it starts.
  std::vector<float> render(int volume, int pan) {
    // A new engine for each call makes every render start at the same point of the tune, so two
    // results can be compared sample by sample.
    Rig rig;
    const Handle h = rig.engine().BASS_MusicLoad(path, kLoop);
    rig.engine().BASS_ChannelSetAttributes(h, -1, volume, pan);
    rig.engine().BASS_ChannelPlay(h, false);
    return rig.advance(500);
  }
  TempDir dir;
  std::string path;
};

TEST_F(Volume, ScalesTheChannelLinearlyAndClampsOutsideTheRange) {
  const auto full = render(100, 0);
  ASSERT_GT(rms(full), 0.05);
  // A clipped reference would no longer be proportional to the gain, and the comparison below
  // would fail for the wrong reason.
  ASSERT_LT(peak(full), 1.0) << "the fixture must not clip for this test";
  // A volume of -1 is expected to clamp to silence like -40; it does not mean "leave unchanged"
  // here.
  struct Case { int volume; double gain; };
  for (const Case c : {Case{50, 0.5}, Case{25, 0.25}, Case{0, 0.0}, Case{100, 1.0},
                       Case{150, 1.0}, Case{1000, 1.0}, Case{-1, 0.0}, Case{-40, 0.0}}) {
    const auto got = render(c.volume, 0);
    ASSERT_EQ(got.size(), full.size());
    double worst = 0;
    for (size_t i = 0; i < got.size(); ++i)
      worst = std::max(worst, std::fabs(double(got[i]) - c.gain * full[i]));
    EXPECT_LT(worst, 1e-5) << "volume " << c.volume;
  }
}

// Pan only lowers the far side and never raises the near one: at 50 the left drops to 0.5 while
// the right stays at 1.
TEST_F(Volume, PanIsABalanceBetweenTheSides) {
  const auto centre = render(100, 0);
  struct Case { int pan; double left, right; };
  for (const Case c : {Case{-100, 1.0, 0.0}, Case{100, 0.0, 1.0}, Case{-50, 1.0, 0.5},
                       Case{50, 0.5, 1.0}, Case{-300, 1.0, 0.0}}) {
    const auto got = render(100, c.pan);
    for (int side = 0; side < 2; ++side) {
      const double want = (side == 0 ? c.left : c.right) * rms(channelOf(centre, side));
      EXPECT_NEAR(rms(channelOf(got, side)), want, 1e-4) << "pan " << c.pan << " side " << side;
    }
  }
}

// The two stretches compared hold different notes, so their loudness ratio is only near 0.2 and
// needs the wide tolerance. Volume 0 must give exact silence once the ramp is over.
TEST_F(Volume, AChangeWhilePlayingTakesEffectWithinOneBlock) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = e.BASS_MusicLoad(path, kLoop);
  e.BASS_ChannelPlay(h, false);
  const double loud = rms(rig.advance(300));
  e.BASS_ChannelSetAttributes(h, -1, 20, 0);
  rig.advance(30);  // the ramp
  EXPECT_NEAR(rms(rig.advance(300)) / loud, 0.2, 0.03);
  e.BASS_ChannelSetAttributes(h, -1, 0, 0);
  rig.advance(30);
  EXPECT_EQ(peak(rig.advance(100)), 0.0);
}

TEST_F(Volume, ChannelsAreSummedAndTheSumIsClipped) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const auto one = render(100, 0);
  // Enough copies of the tune to drive the sum past full scale.
  const int copies = int(std::ceil(1.5 / peak(one)));
  ASSERT_LE(copies, 20);
  for (int i = 0; i < copies; ++i) e.BASS_ChannelPlay(e.BASS_MusicLoad(path, kLoop), false);
  const auto all = rig.advance(500);
  ASSERT_EQ(all.size(), one.size());
  // All copies start together, so each sample is the single render times the number of copies, cut
  // to -1..1. The clamp is applied to the sum, not to each channel.
  for (size_t i = 0; i < all.size(); ++i)
    ASSERT_NEAR(all[i], std::clamp(copies * double(one[i]), -1.0, 1.0), 1e-4) << "at " << i;
  EXPECT_EQ(peak(all), 1.0);
}

}  // namespace
