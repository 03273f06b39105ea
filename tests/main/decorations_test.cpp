#include <gtest/gtest.h>

#include <functional>

#include "program_fixture.h"

namespace artpack {
namespace {

using testing_support::ProgramFixture;

class Decorations : public ProgramFixture {
 protected:
  void SetUp() override {
    start({"zq_main.xm", "b.mod"});
    f().show();
    takeCalls();
  }
  void advance(int ms) { tk::advanceClock(app, backend, ms); }
  // What the window shows (the analyser is shown from its own layer, not the form's frame).
  const tk::Bitmap& shown() { return backend.window(f().windowId())->frame; }
  void mouse(tk::Event::Type t, int x, int y, tk::MouseButton b = tk::MouseButton::Left) {
    tk::Event e;
    e.type = t;
    e.window = f().windowId();
    e.pos = {x, y};
    e.button = b;
    app.dispatch(e);
  }
};

TEST_F(Decorations, TickerStandsStillElevenTicksThenScrolls) {
  f().btnnextClick();  // "Title2" + 33 spaces, TickerDelay 0
  const std::string text = f().currentsong->caption();
  advance(200 * 11);
  EXPECT_EQ(f().currentsong->caption(), text);
  advance(200);
  EXPECT_EQ(f().currentsong->caption(), text.substr(1) + text[0]);
  advance(200 * static_cast<int>(text.size() - 1));
  EXPECT_EQ(f().currentsong->caption(), text);
  // A track change restarts the still period even for the same text.
  f().btnplayClick();
  advance(200 * 11);
  EXPECT_EQ(f().currentsong->caption(), "Title3" + std::string(33, ' '));
}

TEST_F(Decorations, TickerMovesWholeCharacters) {
  // Two- and three-byte characters, and a byte that starts no character.
  f().currentsong->setCaption("\xC3\xA9" "a" "\xE2\x82\xAC" "\xFF" "b");
  f().TickerDelay = 11;
  const char* const expected[] = {
      "a" "\xE2\x82\xAC" "\xFF" "b" "\xC3\xA9",
      "\xE2\x82\xAC" "\xFF" "b" "\xC3\xA9" "a",
      "\xFF" "b" "\xC3\xA9" "a" "\xE2\x82\xAC",
      "b" "\xC3\xA9" "a" "\xE2\x82\xAC" "\xFF",
  };
  for (const char* e : expected) {
    advance(200);
    EXPECT_EQ(f().currentsong->caption(), e);
  }
}

TEST_F(Decorations, VolumeBarFollowsALeftDragOnly) {
  const int bar = 650, y = 256;
  mouse(tk::Event::Type::MouseMove, bar + 20, y);  // no drag under way
  EXPECT_EQ(f().player.Volume, 90);
  mouse(tk::Event::Type::MouseDown, bar + 40, y);
  EXPECT_EQ(f().player.Volume, 90);  // a press alone changes nothing
  mouse(tk::Event::Type::MouseMove, bar + 130, y);
  EXPECT_EQ(f().player.Volume, 130);
  mouse(tk::Event::Type::MouseDown, bar + 10, y, tk::MouseButton::Right);
  mouse(tk::Event::Type::MouseUp, bar + 10, y, tk::MouseButton::Right);
  EXPECT_TRUE(f().VolumeDragging);
  EXPECT_EQ(f().player.Volume, 130);
  mouse(tk::Event::Type::MouseMove, bar - 15, 300);  // captured: outside the bar too
  EXPECT_EQ(f().player.Volume, -15);
  mouse(tk::Event::Type::MouseUp, bar + 33, y);
  EXPECT_FALSE(f().VolumeDragging);
  EXPECT_EQ(f().player.Volume, 33);
  EXPECT_EQ(takeCalls().back(), "Volume 0 33");
  // The bar shows green up to the value, black after it.
  f().update();
  EXPECT_EQ(shown().pixel(bar + 20, 256), tk::colors::green);
  EXPECT_EQ(shown().pixel(bar + 60, 256), tk::colors::black);
  // The next track gets the new volume.
  f().btnnextClick();
  const auto calls = takeCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Volume h2 33"), calls.end());
}

TEST_F(Decorations, ALeftReleaseOnTheBarSetsTheVolumeWithoutAPressBeforeIt) {
  // Pressed outside the window, released over the bar: the release ends the drag there.
  const int bar = 650, y = 256;
  f().VolumeDragging = true;
  mouse(tk::Event::Type::MouseUp, bar + 27, y, tk::MouseButton::Right);
  EXPECT_EQ(f().player.Volume, 90);  // other buttons do nothing
  EXPECT_TRUE(f().VolumeDragging);
  mouse(tk::Event::Type::MouseUp, bar + 27, y);
  EXPECT_FALSE(f().VolumeDragging);
  EXPECT_EQ(f().player.Volume, 27);
  EXPECT_EQ(takeCalls().back(), "Volume 0 27");
}

TEST_F(Decorations, SpectrumDrawsOnlyWhileTheTrackPlays) {
  ASSERT_NE(f().Spectrum, nullptr);
  f().btnpauseClick();
  f().Spectrum->Bars[0] = 7;
  advance(100);
  EXPECT_EQ(f().Spectrum->Bars[0], 7);  // paused: nothing moves
  f().btnpauseClick();
  advance(10);
  EXPECT_EQ(f().Spectrum->Bars[0], 0);  // the fake engine hands over silence
}

TEST_F(Decorations, ARepaintShowsWhatLiesBeneathTheAnalyserUntilItsNextFrame) {
  const tk::Rect box = f().PaintFrame->bounds();
  auto area = [&] {
    std::vector<tk::Color> px;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) px.push_back(shown().pixel(x, y));
    return px;
  };
  auto analyserShown = [&] {
    const tk::Bitmap& drawn = f().Spectrum->Buffer;
    for (int y = 0; y < box.height(); ++y)
      for (int x = 0; x < box.width(); ++x)
        if (shown().pixel(box.left + x, box.top + y) != drawn.pixel(x, y)) return false;
    return true;
  };
  f().update();
  const auto beneath = area();  // nothing drawn on the box yet
  advance(20);
  ASSERT_TRUE(analyserShown());
  ASSERT_NE(area(), beneath);
  struct Case {
    const char* what;
    std::function<void()> repaint;
  };
  const Case cases[] = {
      {"a press on the skin", [&] {
         mouse(tk::Event::Type::MouseDown, 60, 300);
         mouse(tk::Event::Type::MouseUp, 60, 300);
       }},
      {"the display losing the window's pixels", [&] {
         tk::Event e;
         e.type = tk::Event::Type::Expose;
         e.window = f().windowId();
         app.dispatch(e);
         f().update();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f().btnpauseClick();
    c.repaint();
    EXPECT_EQ(area(), beneath);
    advance(100);  // paused: nothing is drawn
    EXPECT_EQ(area(), beneath);
    f().btnpauseClick();
    advance(10);  // the next frame covers the whole box again
    EXPECT_TRUE(analyserShown());
  }
}

TEST_F(Decorations, IAniRunsAfterItsPauseAndShowsFrameZeroBetweenRuns) {
  f().scenes.IAniPauseTarget = 0;
  f().scenes.IAniPauseCount = 0;
  advance(1000);  // the first pause tick ends the pause at once
  EXPECT_TRUE(f().Timer(TimerId::Timer4).enabled());
  EXPECT_FALSE(f().Timer(TimerId::Timer5).enabled());
  advance(100 * 31);  // frames 0..30
  EXPECT_EQ(f().scenes.IAniFrame, 31);
  const tk::Picture last = f().i_ani->picture();
  advance(100 * 49);  // counts 31..79 keep frame 30
  EXPECT_TRUE(f().i_ani->picture().sharesPixelsWith(last));
  advance(100);  // count 80: frame 0 again, the run ends
  EXPECT_TRUE(f().i_ani->picture().sharesPixelsWith(f().ImageList1.frame(0)));
  EXPECT_FALSE(f().Timer(TimerId::Timer4).enabled());
  EXPECT_TRUE(f().Timer(TimerId::Timer5).enabled());
  EXPECT_EQ(f().scenes.IAniFrame, 1);
}

TEST_F(Decorations, WinAniRunEmptiesTheSpriteAndHotSpotRestartsIt) {
  f().s1Click();
  f().s1Click();  // twice in one pause: one run
  EXPECT_TRUE(f().Timer(TimerId::Timer7).enabled());
  advance(100 * 20);
  EXPECT_TRUE(f().winani->picture().sharesPixelsWith(f().ImageList3.frame(19)));
  advance(100);
  EXPECT_FALSE(f().winani->hasPicture());
  EXPECT_EQ(f().scenes.WinAniFrame, 0);
  EXPECT_FALSE(f().Timer(TimerId::Timer7).enabled());
}

TEST_F(Decorations, ClickInTheMiddleOfAPauseKeepsCounterAndTarget) {
  f().scenes.WinAni2PauseTarget = 12;
  f().scenes.WinAni2PauseCount = 5;
  f().s3Click();
  advance(100 * 39);  // the run: 38 frames and the tick that ends it
  EXPECT_FALSE(f().Timer(TimerId::Timer9).enabled());
  EXPECT_EQ(f().scenes.WinAni2PauseCount, 5);
  int ticks = 0;
  while (!f().Timer(TimerId::Timer9).enabled() && ticks < 50) {
    advance(1000);
    ++ticks;
  }
  EXPECT_EQ(ticks, 8);
}

TEST_F(Decorations, LampShowsOnlyItsTwoFrames) {
  int bright = 0;
  for (int i = 0; i < 200; ++i) {
    advance(100);
    const bool b0 = f().light->picture().sharesPixelsWith(f().ImageList2.frame(0));
    const bool b1 = f().light->picture().sharesPixelsWith(f().ImageList2.frame(1));
    ASSERT_TRUE(b0 || b1);
    bright += b0;
  }
  EXPECT_GT(bright, 5);
  EXPECT_LT(bright, 60);
}

}  // namespace
}  // namespace artpack
