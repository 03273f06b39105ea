// The player's transport on its own, against an engine that writes down every call.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "fake_engine.h"
#include "player/player.h"

namespace artpack {
namespace {

using testing_support::FakeEngine;
using Calls = std::vector<std::string>;

// Four tracks, the theme last and playing, as the program starts.
class PlayerTransport : public testing::Test {
 protected:
  // The order of the entries fixes their indices, 0 to 3, and each file is openable under the
  // prefix the player was given, since the engine matches whole paths. Starting the last entry
  // opens it as h1, so the first handle a test sees opened is h2. The calls of the start itself
  // are dropped from the log.
  void SetUp() override {
    for (const char* m : {"b.mod", "c.mp3", "d.it", "zq_main.xm"}) {
      player.MusicFiles.push_back(m);
      engine.openable.insert(std::string("Artpack/Music/") + m);
    }
    player.CurrentTrack = 3;
    player.StartPlayer("zq_main.xm");
    takeCalls();
  }
  Player& f() { return player; }
  // Empties the log as it returns it, so the next call gives only what happened in between.
  Calls takeCalls() { return std::exchange(engine.calls, {}); }

  // Declared before the player, which is built on it, so it is constructed first and destroyed
  // last.
  FakeEngine engine;
  Player player{engine, "Artpack/Music/"};
};

// One player runs through all the steps, so each starts from the state and handles the one before
// it left. Adding or removing a step that opens a file renumbers the handles expected after it.
// The calls of a step are its complete log in order, not a selection.
TEST_F(PlayerTransport, OperationsFollowTheirOrderOfCalls) {
  struct Step {
    const char* what;
    std::function<void(Player&)> act;
    Calls calls;
  };
  const Step steps[] = {
      {"play reopens the module with 6660", [](Player& f) { f.btnplayClick(); },
       {"MusicFree h1", "StreamFree 0", "MusicLoad Artpack/Music/zq_main.xm 6660 -> h2", "Play h2",
        "Volume h2 90", "Volume 0 90"}},
      {"next wraps to entry 0", [](Player& f) { f.btnnextClick(); },
       {"MusicFree h2", "StreamFree 0", "MusicLoad Artpack/Music/b.mod 6660 -> h3", "Volume h3 90",
        "Volume 0 90", "Play h3"}},
      {"next onto the MP3 opens a stream, volume before play, restart", [](Player& f) { f.btnnextClick(); },
       {"MusicFree h3", "StreamFree 0", "StreamCreate Artpack/Music/c.mp3 4 -> h4", "Volume h3 90",
        "Volume h4 90", "Play h4 restart"}},
      {"pause stops the current handle only", [](Player& f) { f.btnpauseClick(); }, {"Stop h4"}},
      {"play while paused resumes", [](Player& f) { f.btnplayClick(); }, {"Play h4"}},
      {"stop addresses both and rewinds both", [](Player& f) { f.btnstopClick(); },
       {"Stop h3", "Stop h4", "SetPosition h3 0", "SetPosition h4 0"}},
      {"listed module: stream freed first, flags 4, volume on the module only",
       [](Player& f) { f.PlayListedFile(2, "d.it", true); },
       {"StreamFree h4", "MusicFree h3", "MusicLoad Artpack/Music/d.it 4 -> h5", "Volume h5 90", "Play h5"}},
      {"listed MP3: volume on the stream only", [](Player& f) { f.PlayListedFile(1, "c.mp3", false); },
       {"MusicFree h5", "StreamFree h4", "StreamCreate Artpack/Music/c.mp3 4 -> h6", "Volume h6 90",
        "Play h6 restart"}},
      {"play after a listed MP3 reopens it as a stream", [](Player& f) { f.btnplayClick(); },
       {"MusicFree h5", "StreamFree h6", "StreamCreate Artpack/Music/c.mp3 4 -> h7", "Play h7 restart",
        "Volume h5 90", "Volume h7 90"}},
      {"previous from entry 1 goes to 0", [](Player& f) { f.btnprevClick(); },
       {"MusicFree h5", "StreamFree h7", "MusicLoad Artpack/Music/b.mod 6660 -> h8", "Volume h8 90",
        "Volume h7 90", "Play h8"}},
      {"previous from 0 wraps to the last", [](Player& f) { f.btnprevClick(); },
       {"MusicFree h8", "StreamFree h7", "MusicLoad Artpack/Music/zq_main.xm 6660 -> h9", "Volume h9 90",
        "Volume h7 90", "Play h9"}},
  };
  for (const Step& s : steps) {
    s.act(f());
    EXPECT_EQ(takeCalls(), s.calls) << s.what;
  }
}

// Stop has already rewound h1, and pause still sets Paused on a stopped track, so play takes its
// resume path: one Play and no MusicLoad.
TEST_F(PlayerTransport, StopPausePlayResumesFromTheStartWithoutReopening) {
  f().btnstopClick();
  f().btnpauseClick();
  EXPECT_TRUE(f().Paused);
  takeCalls();
  f().btnplayClick();
  EXPECT_EQ(takeCalls(), (Calls{"Play h1"}));
  EXPECT_FALSE(f().Paused);
}

// Next opens and starts h2 but leaves Paused set, so the following pause click sends Play rather
// than Stop.
TEST_F(PlayerTransport, TrackChangeWhilePausedKeepsPaused) {
  f().btnpauseClick();
  f().btnnextClick();
  EXPECT_TRUE(f().Paused);
  takeCalls();
  f().btnpauseClick();  // resumes what already plays
  EXPECT_EQ(takeCalls(), (Calls{"Play h2"}));
  EXPECT_FALSE(f().Paused);
}

TEST_F(PlayerTransport, NewVolumeReachesTheNextTrack) {
  f().Volume = 40;
  takeCalls();
  f().btnnextClick();
  const Calls c = takeCalls();
  // Index 3 comes after MusicFree, StreamFree and MusicLoad: next wraps from entry 3 to the module
  // b.mod.
  EXPECT_EQ(c[3], "Volume h2 40");
}

// A name passes only if its first ".mp3", in upper or lower case, also ends it: in a.mp3.mp3 the
// first is at index 1 and more follows, so the answer is false.
TEST(IsMp3Name, FirstOccurrenceDecides) {
  const std::pair<const char*, bool> cases[] = {
      {"a.mp3", true}, {"A.MP3", true}, {"a.mp3.mp3", false}, {"a.mp3x", false},
      {"mp3", false},  {"b.xm", false}, {".mp3", true},       {"x.Mp3", true}};
  for (auto [name, mp3] : cases) EXPECT_EQ(Player::IsMp3Name(name), mp3) << name;
}

}  // namespace
}  // namespace artpack
