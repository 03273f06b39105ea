#include <gtest/gtest.h>

#include "main/cursor_slots.h"
#include "viewer_fixture.h"

namespace artpack {
namespace {

using namespace testing_support;

class PictureViewer : public ViewerFixture {
 protected:
  TForm3& v() { return *program->form3; }
  void threePictures() { ViewerFixture::threePictures("GFX"); }
  void openAt(int i) { openViewer(&TForm1::btngfxClick, i, v()); }
  // The index, the list's selection, the viewer's and the preview's picture all agree.
  void expectShowing(int index, tk::Color c) {
    EXPECT_EQ(f().browser.CurrentGfx, index);
    EXPECT_EQ(f().files->itemIndex(), index);
    EXPECT_EQ(colourOf(*v().Image1), c);
    EXPECT_EQ(previewColour(), c);
  }
};

struct StepCase {
  int start;
  std::vector<tk::Key> keys;
  int index;
  tk::Color colour;
};

TEST_F(PictureViewer, ArrowKeysStepWithWrapAroundBothWays) {
  threePictures();
  startProgram();
  const StepCase cases[] = {
      {0, {tk::Key::Left}, 2, kBlue},                  // first -> last
      {2, {tk::Key::Right}, 0, kRed},                  // last -> first
      {1, {tk::Key::Right}, 2, kBlue},
      {1, {tk::Key::Left}, 0, kRed},
      {0, {tk::Key::Right, tk::Key::Right, tk::Key::Right}, 0, kRed},
      {0, {tk::Key::Left, tk::Key::Left}, 1, kGreen},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << ", " << c.keys.size() << " keys");
    openAt(c.start);
    for (tk::Key k : c.keys) key(k);
    expectShowing(c.index, c.colour);
    key(tk::Key::Escape);
    EXPECT_FALSE(v().visible());
  }
  EXPECT_EQ(messages(), 0u);
}

TEST_F(PictureViewer, SinglePictureIsReloadedByBothArrows) {
  picture("GFX", "only.png", 40, 30, kRed);
  startProgram();
  openAt(0);
  picture("GFX", "only.png", 40, 30, kGreen);  // changed on disk: a step must reload it
  key(tk::Key::Right);
  expectShowing(0, kGreen);
  picture("GFX", "only.png", 40, 30, kBlue);
  key(tk::Key::Left);
  expectShowing(0, kBlue);
}

TEST_F(PictureViewer, SpecialPictureIsSkippedOnlyWhenSteppingForward) {
  picture("GFX", "a.png", 40, 30, kRed);
  picture("GFX", "b.png", 40, 30, kGreen);
  picture("GFX", "Pello-Drumfire.png", 40, 30, kYellow);
  picture("GFX", "z.png", 40, 30, kBlue);
  startProgram();
  ASSERT_EQ(f().browser.GfxFiles, (std::vector<std::string>{"a.png", "b.png", "Pello-Drumfire.png", "z.png"}));
  openAt(1);
  key(tk::Key::Right);  // onto the special entry: the previous picture stays
  EXPECT_EQ(f().browser.CurrentGfx, 2);
  EXPECT_EQ(f().files->itemIndex(), 2);
  EXPECT_EQ(colourOf(*v().Image1), kGreen);
  EXPECT_EQ(previewColour(), kGreen);
  key(tk::Key::Right);
  expectShowing(3, kBlue);
  key(tk::Key::Left);  // backwards it is loaded like any other
  expectShowing(2, kYellow);
  key(tk::Key::Left);
  key(tk::Key::Right);
  EXPECT_EQ(colourOf(*v().Image1), kGreen);
  key(tk::Key::Escape);  // closing on it loads it into the preview
  EXPECT_EQ(previewColour(), kYellow);
  EXPECT_EQ(messages(), 0u);
}

TEST_F(PictureViewer, SpecialNameIsCaseSensitive) {
  picture("GFX", "a.png", 40, 30, kRed);
  picture("GFX", "pello-drumfire.png", 40, 30, kYellow);
  startProgram();
  openAt(0);
  key(tk::Key::Right);
  expectShowing(1, kYellow);
}

TEST_F(PictureViewer, ArrowButtonsHighlightStepAndAPictureClickCloses) {
  threePictures();
  startProgram();
  openAt(1);
  // 1024-pixel screen: last at 512 - 78, next at 512, both 8 from the top.
  EXPECT_EQ(v().last->bounds(), tk::Rect::fromSize(434, 8, 39, 43));
  EXPECT_EQ(v().last_hl->bounds(), tk::Rect::fromSize(434, 8, 39, 43));
  EXPECT_EQ(v().next->bounds(), tk::Rect::fromSize(512, 8, 39, 43));
  EXPECT_EQ(v().next_hl->bounds(), tk::Rect::fromSize(512, 8, 39, 43));
  EXPECT_EQ(v().Image1->bounds(), tk::Rect::fromSize(0, 0, 1024, 768));
  // First opening: both highlighted twins show until the mouse moves over the picture.
  EXPECT_TRUE(v().last_hl->visible());
  EXPECT_TRUE(v().next_hl->visible());
  move({100, 400});
  EXPECT_FALSE(v().last_hl->visible());
  EXPECT_FALSE(v().next_hl->visible());
  // A click on a plain arrow does nothing.
  click({450, 20});
  EXPECT_TRUE(v().visible());
  EXPECT_EQ(f().browser.CurrentGfx, 1);
  // Over the plain arrow its twin appears and takes the click.
  move({450, 20});
  EXPECT_TRUE(v().last_hl->visible());
  EXPECT_FALSE(v().next_hl->visible());
  EXPECT_EQ(backend.window(v().windowId())->cursor, kCursorOff);  // still over the plain arrow
  move({451, 21});
  EXPECT_EQ(backend.window(v().windowId())->cursor, kCursorOn);  // now over the twin
  click({451, 21});
  expectShowing(0, kRed);
  move({530, 20});
  EXPECT_TRUE(v().next_hl->visible());
  click({530, 20});
  expectShowing(1, kGreen);
  // The twins stay as they were left for the next opening.
  key(tk::Key::Escape);
  f().imgboxClick();
  pump();
  EXPECT_TRUE(v().last_hl->visible());
  EXPECT_TRUE(v().next_hl->visible());
  move({600, 600});
  click({600, 600});
  EXPECT_FALSE(v().visible());
  EXPECT_EQ(f().browser.CurrentGfx, 1);
}

struct LayoutCase {
  int w, h;
  tk::Rect drawn;
};

TEST_F(PictureViewer, PicturesAreCentredAndShrunkToTheScreen) {
  const LayoutCase cases[] = {
      {4000, 1000, tk::Rect::fromSize(0, 256, 1024, 256)},
      {300, 200, tk::Rect::fromSize(362, 284, 300, 200)},
      {1024, 768, tk::Rect::fromSize(0, 0, 1024, 768)},
      {500, 2000, tk::Rect::fromSize(416, 0, 192, 768)},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    picture("GFX", "p" + std::to_string(i) + ".png", cases[i].w, cases[i].h, kCyan);
  startProgram();
  openAt(0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << cases[i].w << "x" << cases[i].h);
    EXPECT_EQ(f().browser.CurrentGfx, static_cast<int>(i));
    EXPECT_EQ(v().Image1->pictureRect(), cases[i].drawn);
    // The frame holds the picture there, black around it.
    const tk::Bitmap& frame = backend.window(v().windowId())->frame;
    const tk::Rect& d = cases[i].drawn;
    EXPECT_EQ(frame.pixel(d.left + d.width() / 2, d.bottom - 1), kCyan);
    if (d.top > 0) {
      EXPECT_EQ(frame.pixel(d.left + d.width() / 2, d.top - 1), tk::colors::black);
    }
    key(tk::Key::Right);
  }
}

TEST_F(PictureViewer, UpDownWheelAndOtherKeysDoNothing) {
  threePictures();
  startProgram();
  openAt(1);
  const tk::Rect drawn = v().Image1->pictureRect();
  for (tk::Key k : {tk::Key::Up, tk::Key::Down, tk::Key::Home, tk::Key::End, tk::Key::PageDown,
                    tk::Key::Return})
    key(k);
  wheel({500, 500}, 3);
  wheel({500, 500}, -3);
  EXPECT_TRUE(v().visible());
  expectShowing(1, kGreen);
  EXPECT_EQ(v().Image1->pictureRect(), drawn);
}

TEST_F(PictureViewer, ClosingLeavesTheLastPictureSelectedAndPreviewed) {
  threePictures();
  startProgram();
  openAt(0);
  key(tk::Key::Right);
  key(tk::Key::Right);
  picture("GFX", "c.png", 60, 60, kYellow);  // the preview is loaded again on closing
  key(tk::Key::Escape);
  EXPECT_FALSE(v().visible());
  EXPECT_EQ(f().files->itemIndex(), 2);
  EXPECT_EQ(previewColour(), kYellow);
  EXPECT_FALSE(f().Timer(TimerId::Timer3).enabled());
  EXPECT_EQ(backend.focused(), f().windowId());  // keys reach the main window again
}

TEST_F(PictureViewer, MissingOrBrokenPicturesAreSteppedOverSilently) {
  picture("GFX", "a.png", 40, 30, kRed);
  picture("GFX", "b.png", 40, 30, kGreen);
  picture("GFX", "c.png", 40, 30, kBlue);
  picture("GFX", "d.png", 40, 30, kYellow);
  startProgram();
  remove("GFX", "b.png");
  broken("GFX", "c.png");
  openAt(0);
  key(tk::Key::Right);  // b: missing
  EXPECT_EQ(f().browser.CurrentGfx, 1);
  EXPECT_EQ(f().files->itemIndex(), 1);
  EXPECT_EQ(colourOf(*v().Image1), kRed);
  EXPECT_EQ(previewColour(), kRed);
  key(tk::Key::Right);  // c: broken
  EXPECT_EQ(f().browser.CurrentGfx, 2);
  EXPECT_EQ(colourOf(*v().Image1), kRed);
  key(tk::Key::Right);
  expectShowing(3, kYellow);
  key(tk::Key::Left);  // c: broken
  EXPECT_EQ(f().browser.CurrentGfx, 2);
  EXPECT_EQ(colourOf(*v().Image1), kYellow);
  key(tk::Key::Left);  // b: missing
  EXPECT_EQ(f().files->itemIndex(), 1);
  EXPECT_EQ(previewColour(), kYellow);
  key(tk::Key::Escape);  // closing on a missing file keeps the preview, silently
  EXPECT_FALSE(v().visible());
  EXPECT_EQ(previewColour(), kYellow);
  EXPECT_EQ(messages(), 0u);
}

TEST_F(PictureViewer, ClosingOnABrokenPictureHidesAndShowsTheError) {
  picture("GFX", "a.png", 40, 30, kRed);
  picture("GFX", "b.png", 40, 30, kGreen);
  startProgram();
  openAt(1);
  broken("GFX", "a.png");
  key(tk::Key::Left);
  EXPECT_EQ(f().browser.CurrentGfx, 0);
  EXPECT_EQ(messages(), 0u);
  key(tk::Key::Escape);
  EXPECT_FALSE(v().visible());
  ASSERT_EQ(messages(), 1u);
  EXPECT_EQ(app.messagesShown()[0].text, "PNG: invalid file signature.");
  EXPECT_TRUE(app.errorBoxOpen());
  EXPECT_EQ(previewColour(), kGreen);
}

TEST_F(PictureViewer, StepsLeaveAListOfOtherContentAlone) {
  threePictures();
  startProgram();
  f().btngfxClick();
  choose(2);
  f().btnsfxClick();  // the music list shows; the preview keeps the picture
  ASSERT_EQ(f().files->itemIndex(), 0);
  f().imgboxClick();
  pump();
  ASSERT_TRUE(v().visible());
  key(tk::Key::Right);
  key(tk::Key::Right);
  EXPECT_EQ(f().browser.CurrentGfx, 1);
  EXPECT_EQ(colourOf(*v().Image1), kGreen);
  EXPECT_EQ(f().files->items(), (std::vector<std::string>{"b.mod"}));
  EXPECT_EQ(f().files->itemIndex(), 0);
  EXPECT_EQ(messages(), 0u);
}

}  // namespace
}  // namespace artpack

namespace artpack {
namespace {

using namespace testing_support;

class PictureViewerAndCredits : public ViewerFixture {
 protected:
  TForm3& v() { return *program->form3; }
};

// The main window can come in front of a viewer (a window manager raises it): the about
// button then restarts the credits while the viewer is open. Closing the viewer puts a decoded
// picture into the preview, which must stop the credits rather than fail on every tick.
TEST_F(PictureViewerAndCredits, ClosingAfterAboutStopsTheCredits) {
  picture("GFX", "a.png", 40, 30, kRed);
  start({});
  f().show();
  f().btngfxClick();
  f().imgboxClick();
  ASSERT_TRUE(v().visible());
  f().btnaboutClick();
  EXPECT_TRUE(f().Timer(TimerId::Timer3).enabled());
  v().hide();
  app.updateForms();  // the reload waits for the repaint of the main window
  EXPECT_FALSE(f().Timer(TimerId::Timer3).enabled());
  tk::advanceClock(app, backend, 1000);
  EXPECT_TRUE(app.messagesShown().empty());
  EXPECT_EQ(colourOf(*f().imgbox), kRed);
}

}  // namespace
}  // namespace artpack
