#include <gtest/gtest.h>

#include "program_fixture.h"

namespace artpack {
namespace {

using testing_support::ProgramFixture;
using Calls = std::vector<std::string>;

class Transport : public ProgramFixture {
 protected:
  void SetUp() override { start({"zq_main.xm", "b.mod", "c.mp3", "d.it"}); }
};

TEST_F(Transport, ThemeStartsAtStartUpWithLoopFlagAndVolumeOnBoth) {
  EXPECT_EQ(takeCalls(), (Calls{"Init", "MusicLoad Artpack/Music/zq_main.xm 4 -> h1", "Play h1",
                                "Volume h1 90", "Volume 0 90"}));
  EXPECT_TRUE(f().AudioReady);
  EXPECT_EQ(f().MusicFiles, (std::vector<std::string>{"b.mod", "c.mp3", "d.it", "zq_main.xm"}));
  EXPECT_EQ(f().CurrentTrack, 3);
}

TEST_F(Transport, OperationsFollowTheirOrderOfCalls) {
  takeCalls();
  struct Step {
    const char* what;
    std::function<void(TForm1&)> act;
    Calls calls;
  };
  const Step steps[] = {
      {"play reopens the module with 6660", [](TForm1& f) { f.btnplayClick(); },
       {"MusicFree h1", "StreamFree 0", "MusicLoad Artpack/Music/zq_main.xm 6660 -> h2", "Play h2",
        "Volume h2 90", "Volume 0 90"}},
      {"next wraps to entry 0", [](TForm1& f) { f.btnnextClick(); },
       {"MusicFree h2", "StreamFree 0", "MusicLoad Artpack/Music/b.mod 6660 -> h3", "Volume h3 90",
        "Volume 0 90", "Play h3"}},
      {"next onto the MP3 opens a stream, volume before play, restart", [](TForm1& f) { f.btnnextClick(); },
       {"MusicFree h3", "StreamFree 0", "StreamCreate Artpack/Music/c.mp3 4 -> h4", "Volume h3 90",
        "Volume h4 90", "Play h4 restart"}},
      {"pause stops the current handle only", [](TForm1& f) { f.btnpauseClick(); }, {"Stop h4"}},
      {"play while paused resumes", [](TForm1& f) { f.btnplayClick(); }, {"Play h4"}},
      {"stop addresses both and rewinds both", [](TForm1& f) { f.btnstopClick(); },
       {"Stop h3", "Stop h4", "SetPosition h3 0", "SetPosition h4 0"}},
      {"listed module: stream freed first, flags 4, volume on the module only",
       [](TForm1& f) { f.PlayListedFile(2, "d.it", true); },
       {"StreamFree h4", "MusicFree h3", "MusicLoad Artpack/Music/d.it 4 -> h5", "Volume h5 90", "Play h5"}},
      {"listed MP3: volume on the stream only", [](TForm1& f) { f.PlayListedFile(1, "c.mp3", false); },
       {"MusicFree h5", "StreamFree h4", "StreamCreate Artpack/Music/c.mp3 4 -> h6", "Volume h6 90",
        "Play h6 restart"}},
      {"play after a listed MP3 reopens it as a stream", [](TForm1& f) { f.btnplayClick(); },
       {"MusicFree h5", "StreamFree h6", "StreamCreate Artpack/Music/c.mp3 4 -> h7", "Play h7 restart",
        "Volume h5 90", "Volume h7 90"}},
      {"previous from entry 1 goes to 0", [](TForm1& f) { f.btnprevClick(); },
       {"MusicFree h5", "StreamFree h7", "MusicLoad Artpack/Music/b.mod 6660 -> h8", "Volume h8 90",
        "Volume h7 90", "Play h8"}},
      {"previous from 0 wraps to the last", [](TForm1& f) { f.btnprevClick(); },
       {"MusicFree h8", "StreamFree h7", "MusicLoad Artpack/Music/zq_main.xm 6660 -> h9", "Volume h9 90",
        "Volume h7 90", "Play h9"}},
  };
  for (const Step& s : steps) {
    s.act(f());
    EXPECT_EQ(takeCalls(), s.calls) << s.what;
  }
}

TEST_F(Transport, NowPlayingTextAndFlags) {
  f().TickerDelay = 7;
  f().btnnextClick();  // b.mod
  EXPECT_EQ(f().currentsong->caption(), "Title2" + std::string(33, ' '));
  EXPECT_EQ(f().TickerDelay, 0);
  EXPECT_TRUE(f().CurrentIsModule);
  f().btnnextClick();  // c.mp3
  EXPECT_EQ(f().currentsong->caption(), "c.mp3" + std::string(33, ' '));
  EXPECT_FALSE(f().CurrentIsModule);
}

TEST_F(Transport, StopPausePlayResumesFromTheStartWithoutReopening) {
  f().btnstopClick();
  f().btnpauseClick();
  EXPECT_TRUE(f().Paused);
  takeCalls();
  f().btnplayClick();
  EXPECT_EQ(takeCalls(), (Calls{"Play h1"}));
  EXPECT_FALSE(f().Paused);
}

TEST_F(Transport, TrackChangeWhilePausedKeepsPaused) {
  f().btnpauseClick();
  f().btnnextClick();
  EXPECT_TRUE(f().Paused);
  takeCalls();
  f().btnpauseClick();  // resumes what already plays
  EXPECT_EQ(takeCalls(), (Calls{"Play h2"}));
  EXPECT_FALSE(f().Paused);
}

TEST_F(Transport, NewVolumeReachesTheNextTrack) {
  f().Volume = 40;
  takeCalls();
  f().btnnextClick();
  const Calls c = takeCalls();
  EXPECT_EQ(c[3], "Volume h2 40");
}

TEST_F(Transport, FailedOpenShowsSpacesAndStillMovesOn) {
  engine.openable.erase("Artpack/Music/b.mod");
  f().btnnextClick();
  EXPECT_EQ(f().CurrentTrack, 0);
  EXPECT_EQ(f().currentsong->caption(), std::string(33, ' '));
  EXPECT_EQ(f().MusicHandle, 0u);
}

TEST(IsMp3Name, FirstOccurrenceDecides) {
  const std::pair<const char*, bool> cases[] = {
      {"a.mp3", true}, {"A.MP3", true}, {"a.mp3.mp3", false}, {"a.mp3x", false},
      {"mp3", false},  {"b.xm", false}, {".mp3", true},       {"x.Mp3", true}};
  for (auto [name, mp3] : cases) EXPECT_EQ(TForm1::IsMp3Name(name), mp3) << name;
}

class TransportWithoutTheme : public ProgramFixture {
 protected:
  void SetUp() override { start({"b.mod"}); }
};

TEST_F(TransportWithoutTheme, ButtonsDoNothingAndTheEngineIsNeverStarted) {
  f().btnplayClick();
  f().btnnextClick();
  f().btnpauseClick();
  f().btnstopClick();
  f().btnprevClick();
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_FALSE(f().AudioReady);
  // A listed file still goes to the engine.
  f().PlayListedFile(0, "b.mod", true);
  EXPECT_EQ(f().CurrentTrack, 0);
  EXPECT_FALSE(takeCalls().empty());
}

}  // namespace
}  // namespace artpack
