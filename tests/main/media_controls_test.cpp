// What the desktop's player controls see of the player and what their words mean; that each
// command does what its button's click does is the scenario media_controls_scenario.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "main/media_controls.h"
#include "program_fixture.h"

namespace artpack {
namespace {

using testing_support::ProgramFixture;

TEST(MediaWords, CommandsGoByPlayerctlsNames) {
  const std::pair<const char*, MediaCommand> cases[] = {
      {"play-pause", MediaCommand::PlayPause},
      {"play", MediaCommand::Play},
      {"pause", MediaCommand::Pause},
      {"stop", MediaCommand::Stop},
      {"next", MediaCommand::Next},
      {"previous", MediaCommand::Previous},
  };
  for (const auto& [name, command] : cases) {
    const auto parsed = ParseMediaCommand(name);
    ASSERT_TRUE(parsed.has_value()) << name;
    EXPECT_EQ(*parsed, command) << name;
  }
  for (const char* wrong : {"", "Play", "playpause", "prev", "volume", "next "})
    EXPECT_FALSE(ParseMediaCommand(wrong).has_value()) << '"' << wrong << '"';
}

TEST(MediaWords, DesktopVolumeOnTheBarsScale) {
  const std::pair<double, int> cases[] = {
      {0.5, 50},  {1.0, 100}, {0.0, 0},   {0.994, 99},
      {0.006, 1}, {0.004, 0}, {1.7, 100},  // the bar's strip ends at 100
      {-0.2, 0},                           // below silence is silence
      {NAN, 0},
  };
  for (const auto& [volume, bar] : cases) EXPECT_EQ(BarVolume(volume), bar) << volume;
}

TEST(MediaWords, FileUrlsEncodeWhatIsNotPlain) {
  EXPECT_EQ(FileUrl("/opt/Artpack/Music/zq_main.xm"), "file:///opt/Artpack/Music/zq_main.xm");
  EXPECT_EQ(FileUrl("/a b/\xc3\xbc#%?.xm"), "file:///a%20b/%C3%BC%23%25%3F.xm");
  EXPECT_EQ(FileUrl("/x/A-Z_a.z~1"), "file:///x/A-Z_a.z~1");
#ifdef _WIN32
  // A drive's path: '/' between the folders, the drive after a '/' of its own, its colon kept.
  EXPECT_EQ(FileUrl("C:\\a b\\m:x.xm"), "file:///C:/a%20b/m%3Ax.xm");
#endif
}

// Counts what the window tells the controls.
struct CountingControls : MediaControls {
  int changes = 0;
  void PlayerChanged() override { ++changes; }
};

class DesktopPlayerState : public ProgramFixture {
 protected:
  void SetUp() override {
    start({"zq_main.xm", "b.mod", "c.mp3", "d.it"});
    f().mediaControls = &controls;
  }
  void TearDown() override {
    f().mediaControls = nullptr;
    ProgramFixture::TearDown();
  }
  // The file's URL as written by hand: file:// and the absolute path with '/' between the
  // folders, a Windows drive ("C:") after a '/' of its own.
  static std::string urlOf(const std::string& name) {
    std::string path = std::filesystem::current_path().string();
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path[0] != '/') path.insert(path.begin(), '/');
    return "file://" + path + "/Artpack/Music/" + name;
  }
  CountingControls controls;
};

TEST_F(DesktopPlayerState, TheThemePlaysAtStart) {
  const MediaState s = f().MediaNow();
  EXPECT_EQ(s.status, PlaybackStatus::Playing);
  EXPECT_EQ(s.file, "zq_main.xm");
  EXPECT_EQ(s.title, "Title1");  // the module's own title
  EXPECT_EQ(s.url, urlOf("zq_main.xm"));
  EXPECT_EQ(s.track, 3);
  EXPECT_EQ(s.volume, 90);
  EXPECT_TRUE(s.canPlay);
}

TEST_F(DesktopPlayerState, StatusFollowsTheTransport) {
  f().btnpauseClick();
  EXPECT_EQ(f().MediaNow().status, PlaybackStatus::Paused);
  f().btnplayClick();
  EXPECT_EQ(f().MediaNow().status, PlaybackStatus::Playing);
  f().btnstopClick();
  EXPECT_EQ(f().MediaNow().status, PlaybackStatus::Stopped);
  f().btnpauseClick();  // after Stop, Pause then Play resumes the rewound channel
  EXPECT_EQ(f().MediaNow().status, PlaybackStatus::Paused);
}

TEST_F(DesktopPlayerState, ATrackChangedWhilePausedCountsAsPlaying) {
  f().btnpauseClick();
  f().btnnextClick();
  ASSERT_TRUE(f().player.Paused);
  EXPECT_EQ(f().MediaNow().status, PlaybackStatus::Playing);
  f().RunMediaCommand(MediaCommand::PlayPause);
  EXPECT_EQ(f().MediaNow().status, PlaybackStatus::Paused);
  f().RunMediaCommand(MediaCommand::PlayPause);
  EXPECT_EQ(f().MediaNow().status, PlaybackStatus::Playing);
}

TEST_F(DesktopPlayerState, TitleIsTheModulesOwnOrTheFileName) {
  f().btnnextClick();  // b.mod
  MediaState s = f().MediaNow();
  EXPECT_EQ(s.title, "Title2");
  EXPECT_EQ(s.track, 0);
  EXPECT_EQ(s.url, urlOf("b.mod"));
  f().btnnextClick();  // c.mp3: a stream has no title of its own
  s = f().MediaNow();
  EXPECT_EQ(s.title, "c.mp3");
  EXPECT_EQ(s.file, "c.mp3");
  EXPECT_EQ(s.track, 1);
}

TEST_F(DesktopPlayerState, AFileThatDidNotOpenShowsItsNameAndStopped) {
  engine.openable.erase("Artpack/Music/b.mod");
  f().btnnextClick();
  const MediaState s = f().MediaNow();
  EXPECT_EQ(s.title, "b.mod");
  EXPECT_EQ(s.status, PlaybackStatus::Stopped);
}

TEST_F(DesktopPlayerState, VolumeIsWhatIsHeard) {
  f().SetMediaVolume(40);
  EXPECT_EQ(f().MediaNow().volume, 40);
  EXPECT_EQ(f().player.Volume, 40);
  f().vcntrlMouseDown(tk::MouseButton::Left, {120, 1});
  f().vcntrlMouseUp(tk::MouseButton::Left, {120, 1});  // dragged past the end
  EXPECT_EQ(f().player.Volume, 120);
  EXPECT_EQ(f().MediaNow().volume, 100);
  f().vcntrlMouseUp(tk::MouseButton::Left, {-7, 1});
  EXPECT_EQ(f().MediaNow().volume, 0);
}

TEST_F(DesktopPlayerState, EveryChangeOfThePlayerIsTold) {
  const struct {
    const char* what;
    std::function<void(TForm1&)> act;
  } cases[] = {
      {"play", [](TForm1& w) { w.btnplayClick(); }},
      {"pause", [](TForm1& w) { w.btnpauseClick(); }},
      {"stop", [](TForm1& w) { w.btnstopClick(); }},
      {"next", [](TForm1& w) { w.btnnextClick(); }},
      {"previous", [](TForm1& w) { w.btnprevClick(); }},
      {"the volume bar",
       [](TForm1& w) {
         w.vcntrlMouseUp(tk::MouseButton::Left, {33, 1});
       }},
      {"a desktop's volume", [](TForm1& w) { w.SetMediaVolume(12); }},
      {"a listed track", [](TForm1& w) { w.player.PlayListedFile(2, "d.it", true); }},
  };
  for (const auto& c : cases) {
    const int before = controls.changes;
    c.act(f());
    EXPECT_GE(controls.changes, before + 1) << c.what;
  }
}

TEST_F(DesktopPlayerState, NothingIsToldWithoutControls) {
  f().mediaControls = nullptr;
  f().btnnextClick();
  EXPECT_EQ(controls.changes, 0);
}

}  // namespace
}  // namespace artpack
