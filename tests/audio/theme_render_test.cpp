// The artpack's theme module through the engine sounds as libopenmpt itself renders it with
// the settings each flag set stands for.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures.h"

using namespace audio;
using namespace audio_test;

namespace {

const std::string kTheme = std::string(ARTPACK_ROOT) + "/content/Artpack/Music/zq_main.xm";

// Pairs the flags given to the engine with the libopenmpt settings that must produce the same
// sound.
struct FlagCase {
  uint32_t flags;
  int volumeRamping;     // libopenmpt RENDER_VOLUMERAMPING_STRENGTH
  int stereoSeparation;  // libopenmpt RENDER_STEREOSEPARATION_PERCENT
};

std::vector<float> libopenmptRender(const FlagCase& c, int64_t frames) {
  std::ifstream file(kTheme, std::ios::binary);
  // Takes libopenmpt's log messages, which would otherwise go to std::clog.
  std::ostringstream quiet;
  openmpt::module mod(file, quiet);
  // Repeats forever. If the module ended early, read would return 0 and the loop below would never
  // finish.
  mod.set_repeat_count(-1);
  mod.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, c.volumeRamping);
  mod.set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, c.stereoSeparation);
  std::vector<float> out(size_t(frames) * 2);
  for (int64_t done = 0; done < frames;) {
    // Reads at most 1024 frames at a time; for 441000 frames the last block is 680.
    const auto n = std::min<int64_t>(1024, frames - done);
    done += int64_t(mod.read_interleaved_stereo(44100, size_t(n), out.data() + done * 2));
  }
  // libopenmpt's float output can exceed full scale, so it is limited to the range the engine's
  // mix is compared in.
  for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
  return out;
}

TEST(ThemeRender, TenSecondsMatchLibopenmptsOwnRender) {
  if (!std::filesystem::exists(kTheme)) GTEST_SKIP() << "no theme module in the content folder";
  std::vector<std::vector<float>> renders;
  // A ramping strength of -1 selects libopenmpt's default; 100 % is normal separation and 200 %
  // doubles it.
  for (const FlagCase c : {FlagCase{kLoop, -1, 100}, FlagCase{kRampingSurround, 5, 200}}) {
    Rig rig;
    const Handle h = rig.engine().BASS_MusicLoad(kTheme, c.flags);
    ASSERT_NE(h, 0u);
    EXPECT_FALSE(rig.engine().BASS_MusicGetName(h).empty());
    rig.engine().BASS_ChannelPlay(h, false);
    std::vector<float> got;
    for (int i = 0; i < 1000; ++i) {  // 10 s in the program's 10 ms ticks
      // Each tick yields 441 stereo frames, so 1000 ticks give 882000 floats, the length of the
      // reference.
      const auto step = rig.advance(10);
      got.insert(got.end(), step.begin(), step.end());
    }
    const auto want = libopenmptRender(c, 441000);
    ASSERT_EQ(got.size(), want.size());
    double worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, double(std::fabs(got[i] - want[i])));
    EXPECT_LT(worst, 1e-4) << "flags " << c.flags;
    // Two silent renders would also match, so the result must be audible.
    EXPECT_GT(rms(got), 0.02) << "flags " << c.flags;
    renders.push_back(std::move(got));
  }
  // The flags must really shape the sound (wider image, softer ramps).
  double apart = 0;
  // Both renders were checked against references of equal length, so one index serves both.
  for (size_t i = 0; i < renders[0].size(); ++i)
    apart = std::max(apart, double(std::fabs(renders[0][i] - renders[1][i])));
  EXPECT_GT(apart, 0.01);
}

}  // namespace
