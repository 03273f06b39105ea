// Pause, Stop, resume and a track change, made with the player's own engine calls in the
// player's order, must not click: where they take effect no step from one sample to the next
// is larger than the largest step inside the music itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "fixtures.h"

using namespace audio;
using namespace audio_test;

namespace {

// The largest step between neighbouring frames, either channel, over frames [from, to).
double largestStep(const std::vector<float>& s, size_t from, size_t to) {
  double d = 0;
  for (size_t i = std::max<size_t>(from, 1); i < to && i < s.size() / 2; ++i)
    for (size_t ch = 0; ch < 2; ++ch) d = std::max(d, double(std::fabs(s[2 * i + ch] - s[2 * i - 2 + ch])));
  return d;
}

struct Tunes {
  Tunes() {
    writeFile(first, makeModFile("first"));
    writeFile(second, makeModFile("second"));
  }
  TempDir dir;
  std::string first = dir.file("first.mod"), second = dir.file("second.mod");
};

// What the player does, from its handlers (a Pause press, a Stop press, Next to a module).
struct Action {
  const char* name;
  std::function<void(AudioEngine&, Handle&, const Tunes&)> run;
};

const Action kActions[] = {
    {"pause", [](AudioEngine& e, Handle& h, const Tunes&) { e.BASS_ChannelStop(h); }},
    {"stop",
     [](AudioEngine& e, Handle& h, const Tunes&) {
       e.BASS_ChannelStop(h);
       e.BASS_ChannelStop(0);
       e.BASS_ChannelSetPosition(h, 0);
       e.BASS_ChannelSetPosition(0, 0);
     }},
    {"track change",
     [](AudioEngine& e, Handle& h, const Tunes& t) {
       e.BASS_MusicFree(h);
       e.BASS_StreamFree(0);
       h = e.BASS_MusicLoad(t.second, kRampingSurround);
       e.BASS_ChannelSetAttributes(h, -1, 90, -1);
       e.BASS_ChannelSetAttributes(0, -1, 90, -1);
       e.BASS_ChannelPlay(h, false);
     }},
};

TEST(Declick, PauseStopResumeAndTrackChangeStepNoFurtherThanTheMusic) {
  Tunes tunes;
  double music = 0;
  {
    Rig rig;
    const Handle h = rig.engine().BASS_MusicLoad(tunes.first, kRampingSurround);
    rig.engine().BASS_ChannelPlay(h, false);
    const auto whole = rig.advance(16 * kModRowMs);  // every pitch of the tune
    music = largestStep(whole, 0, whole.size() / 2);
  }
  ASSERT_GT(music, 0.01);
  // Several moments of a row, so that some fall where the wave is far from zero.
  for (int64_t at = 250; at < 250 + kModRowMs; at += 13) {
    for (const Action& a : kActions) {
      Rig rig;
      AudioEngine& e = rig.engine();
      Handle h = e.BASS_MusicLoad(tunes.first, kRampingSurround);
      e.BASS_ChannelPlay(h, false);
      auto heard = rig.advance(at);
      const size_t cut = heard.size() / 2;
      a.run(e, h, tunes);
      const auto after = rig.advance(40);
      heard.insert(heard.end(), after.begin(), after.end());
      EXPECT_LE(largestStep(heard, cut - 1, heard.size() / 2), music) << a.name << " at " << at << " ms";
      if (std::string(a.name) == "track change") continue;
      // Resumed after a while, the music comes back without a step either.
      rig.advance(100);
      const size_t quiet = heard.size() / 2;
      e.BASS_ChannelPlay(h, false);
      const auto resumed = rig.advance(40);
      std::vector<float> around(2, 0.0f);  // the silent frame before the resume
      around.insert(around.end(), resumed.begin(), resumed.end());
      EXPECT_LE(largestStep(around, 1, around.size() / 2), music) << "resume after " << a.name << " at "
                                                                  << at << " ms (frame " << quiet << ")";
    }
  }
}

}  // namespace
