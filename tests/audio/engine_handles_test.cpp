// Handles, the engine's life cycle and the harmlessness of 0 and freed handles.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "audio/voice.h"
#include "fixtures.h"

using namespace audio;
using namespace audio_test;

namespace {

class EngineHandles : public ::testing::Test {
 protected:
  // Runs before each test, so every test opens a freshly written module in its own temporary
  // folder.
  void SetUp() override {
    modPath = dir.file("tune.mod");
    writeFile(modPath, makeModFile("fixture tune"));
  }
  TempDir dir;
  std::string modPath;
};

// Every operation that takes a handle, run against `h`; each must do nothing.
struct HandleOp {
  const char* name;
  std::function<bool(AudioEngine&, Handle)> run;  // true when it reported success
};

// The table is built once, on first use. An entry returns true only when the engine reports
// success or visibly does something; the two Free entries have no result to report, so they return
// false and merely exercise the call.
const std::vector<HandleOp>& handleOps() {
  static const std::vector<HandleOp> ops = {
      {"Play", [](AudioEngine& e, Handle h) { return e.BASS_ChannelPlay(h, false); }},
      {"PlayRestart", [](AudioEngine& e, Handle h) { return e.BASS_ChannelPlay(h, true); }},
      {"Stop", [](AudioEngine& e, Handle h) { return e.BASS_ChannelStop(h); }},
      {"SetPosition", [](AudioEngine& e, Handle h) { return e.BASS_ChannelSetPosition(h, 0); }},
      {"SetAttributes",
       [](AudioEngine& e, Handle h) { return e.BASS_ChannelSetAttributes(h, -1, 90, -1); }},
      {"IsActive", [](AudioEngine& e, Handle h) { return e.BASS_ChannelIsActive(h) != 0; }},
      {"GetName", [](AudioEngine& e, Handle h) { return !e.BASS_MusicGetName(h).empty(); }},
      {"GetData",
       [](AudioEngine& e, Handle h) {
         // The marker 42 shows whether the engine wrote to the buffer: a call that returns 0 but
         // still changes the first value counts as having done something.
         float buf[513];
         buf[0] = 42.0f;
         const int r = e.BASS_ChannelGetData(h, buf, kFft1024);
         return r != 0 || buf[0] != 42.0f;
       }},
      {"MusicFree", [](AudioEngine& e, Handle h) { e.BASS_MusicFree(h); return false; }},
      {"StreamFree", [](AudioEngine& e, Handle h) { e.BASS_StreamFree(h); return false; }},
  };
  return ops;
}

// Both kinds of open must give 0 without an Init. Small nonzero handles are tried as well as 0,
// since an engine might otherwise accept a number it has never handed out.
TEST_F(EngineHandles, BeforeInitEveryOpenFailsAndNothingPlays) {
  Rig rig(/*init=*/false);
  AudioEngine& e = rig.engine();
  EXPECT_EQ(e.BASS_MusicLoad(modPath, kLoop), 0u);
  EXPECT_EQ(e.BASS_MusicLoad(modPath, kRampingSurround), 0u);
  EXPECT_EQ(e.BASS_StreamCreateFile(modPath, kLoop), 0u);
  for (Handle h : {0u, 1u, 2u}) {
    for (const auto& op : handleOps()) EXPECT_FALSE(op.run(e, h)) << op.name << " on " << h;
  }
  EXPECT_EQ(peak(rig.advance(100)), 0.0);
  e.BASS_Free();  // never initialised: harmless
  e.BASS_Free();
}

// Drives Init into its failure path with an output whose open() returns false. Loading must then
// give 0 just as if Init had not been called, and Free must still be possible.
TEST_F(EngineHandles, FailedInitBehavesLikeNoInit) {
  // An output that cannot open: the engine stays down.
  class DeadOutput : public AudioOutput {
   public:
    bool open(RenderSource&) override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    int64_t latencyFrames() const override { return 0; }
    void lock() override {}
    void unlock() override {}
  };
  auto e = makeEngine(std::make_unique<DeadOutput>());
  EXPECT_FALSE(e->BASS_Init(1, 44100, 0));
  EXPECT_EQ(e->BASS_MusicLoad(modPath, kLoop), 0u);
  EXPECT_EQ(e->BASS_ChannelIsActive(1), 0);
  e->BASS_Free();
}

// The load after the refused second Init proves that the first one is still in force.
TEST_F(EngineHandles, InitTwiceFailsTheSecondTimeAndKeepsRunning) {
  Rig rig;
  EXPECT_FALSE(rig.engine().BASS_Init(1, 44100, 0));
  EXPECT_NE(rig.engine().BASS_MusicLoad(modPath, kLoop), 0u);
}

// Freeing every second handle covers both ways a number could repeat: the slot of a freed channel
// being used again, and a clash with a channel that is still open.
TEST_F(EngineHandles, HandlesAreNonzeroDistinctAndNeverReused) {
  Rig rig;
  AudioEngine& e = rig.engine();
  std::set<Handle> seen;
  for (int i = 0; i < 20; ++i) {
    const Handle h = e.BASS_MusicLoad(modPath, kLoop);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(seen.insert(h).second) << "handle " << h << " handed out twice";
    if (i % 2 == 0) e.BASS_MusicFree(h);
  }
  // Free and Init again: still no value comes back.
  e.BASS_Free();
  // The set is kept across the restart, so a handle counter that began again with Init would be
  // caught by the last check.
  ASSERT_TRUE(e.BASS_Init(1, 44100, 0));
  const Handle h = e.BASS_MusicLoad(modPath, kLoop);
  ASSERT_NE(h, 0u);
  EXPECT_FALSE(seen.count(h));
}

// Keeps one channel playing while the operations run on 0 and on a freed handle. An operation that
// fell back to some other channel would stop, move or silence the live one.
TEST_F(EngineHandles, ZeroAndFreedHandlesDoNothing) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle live = e.BASS_MusicLoad(modPath, kLoop);
  const Handle freed = e.BASS_MusicLoad(modPath, kLoop);
  ASSERT_NE(live, 0u);
  ASSERT_NE(freed, 0u);
  ASSERT_TRUE(e.BASS_ChannelPlay(live, false));
  e.BASS_MusicFree(freed);
  const std::vector<float> before = rig.advance(200);
  for (const auto& op : handleOps()) {
    // Skips MusicFree and StreamFree, whose entries cannot report success; they are called
    // directly after the loop, including a second free of the same handle.
    if (std::string(op.name).find("Free") != std::string::npos) continue;
    EXPECT_FALSE(op.run(e, 0)) << op.name << " on 0";
    EXPECT_FALSE(op.run(e, freed)) << op.name << " on a freed handle";
  }
  e.BASS_MusicFree(0);
  e.BASS_StreamFree(0);
  e.BASS_MusicFree(freed);
  // The live channel was not touched by any of it.
  EXPECT_EQ(e.BASS_ChannelIsActive(live), 1);
  EXPECT_GT(rms(rig.advance(200)), 0.01);
}

// A module handle given to the stream's free call must survive, and only the matching call ends
// it. The handle turns inactive at once, although its sound still fades out.
TEST_F(EngineHandles, FreeOfTheOtherKindLeavesTheChannel) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = e.BASS_MusicLoad(modPath, kLoop);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  e.BASS_StreamFree(h);
  EXPECT_EQ(e.BASS_ChannelIsActive(h), 1);
  e.BASS_MusicFree(h);
  EXPECT_EQ(e.BASS_ChannelIsActive(h), 0);
  // Samples are interleaved stereo, so skipping kFadeFrames frames means skipping twice that many
  // floats.
  const auto after = rig.advance(100);
  // Silent once the few milliseconds of fade-out are over.
  EXPECT_EQ(peak(std::vector<float>(after.begin() + 2 * kFadeFrames, after.end())), 0.0);
}

// Free takes the output down too: advancing the clock afterwards yields no samples at all, not a
// block of zeros, which is why the last check asks for an empty vector.
TEST_F(EngineHandles, FreeReleasesEverythingAndSilences) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = e.BASS_MusicLoad(modPath, kLoop);
  ASSERT_TRUE(e.BASS_ChannelPlay(h, false));
  EXPECT_GT(rms(rig.advance(100)), 0.01);
  e.BASS_Free();
  EXPECT_EQ(e.BASS_ChannelIsActive(h), 0);
  EXPECT_EQ(e.BASS_MusicLoad(modPath, kLoop), 0u);
  EXPECT_TRUE(rig.advance(100).empty());
}

TEST_F(EngineHandles, MusicNameIsTheModuleTitle) {
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = e.BASS_MusicLoad(modPath, kRampingSurround);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(e.BASS_MusicGetName(h), "fixture tune");
  e.BASS_MusicFree(h);
  EXPECT_EQ(e.BASS_MusicGetName(h), "");
}

// Covers absent files, a folder and a valid module opened as a stream. Each must give 0 on a
// running engine, so the failure comes from the file and not from a missing Init.
TEST_F(EngineHandles, MissingAndWrongKindFilesGiveZero) {
  Rig rig;
  AudioEngine& e = rig.engine();
  EXPECT_EQ(e.BASS_MusicLoad(dir.file("absent.xm"), kLoop), 0u);
  EXPECT_EQ(e.BASS_StreamCreateFile(dir.file("absent.mp3"), kLoop), 0u);
  EXPECT_EQ(e.BASS_MusicLoad(dir.file(""), kLoop), 0u);  // a folder
  EXPECT_EQ(e.BASS_StreamCreateFile(modPath, kLoop), 0u);  // a module is no stream
}

}  // namespace
