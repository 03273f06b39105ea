/*
 * Drives the player's buttons against a fake engine that logs its calls as text, and checks that
 * log, the caption and the player's state. Transport starts with four files including the theme;
 * TransportWithoutTheme has one other file, and there the buttons leave the engine alone.
 */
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
  EXPECT_TRUE(f().player.AudioReady);
  EXPECT_EQ(f().player.MusicFiles, (std::vector<std::string>{"b.mod", "c.mp3", "d.it", "zq_main.xm"}));
  // The theme is last in the sorted list, so the next track wraps round to 0, which is b.mod.
  EXPECT_EQ(f().player.CurrentTrack, 3);
}

TEST_F(Transport, NowPlayingTextAndFlags) {
  // Any value but 0 would do: it lets the reset by the track change be seen.
  f().TickerDelay = 7;
  f().btnnextClick();  // b.mod
  EXPECT_EQ(f().currentsong->caption(), "Title2" + std::string(33, ' '));
  EXPECT_EQ(f().TickerDelay, 0);
  EXPECT_TRUE(f().player.CurrentIsModule);
  f().btnnextClick();  // c.mp3
  EXPECT_EQ(f().currentsong->caption(), "c.mp3" + std::string(33, ' '));
  EXPECT_FALSE(f().player.CurrentIsModule);
}

TEST_F(Transport, FailedOpenShowsSpacesAndStillMovesOn) {
  // The engine now refuses this file although the player still lists it, so the index moves on
  // while the handle ends up as 0.
  engine.openable.erase("Artpack/Music/b.mod");
  f().btnnextClick();
  EXPECT_EQ(f().player.CurrentTrack, 0);
  EXPECT_EQ(f().currentsong->caption(), std::string(33, ' '));
  EXPECT_EQ(f().player.MusicHandle, 0u);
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
  EXPECT_FALSE(f().player.AudioReady);
  // A listed file still goes to the engine.
  f().player.PlayListedFile(0, "b.mod", true);
  EXPECT_EQ(f().player.CurrentTrack, 0);
  EXPECT_FALSE(takeCalls().empty());
}

}  // namespace
}  // namespace artpack
