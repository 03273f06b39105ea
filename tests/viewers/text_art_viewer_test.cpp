/*
 * Drives the text-art viewer (Form4) with posted keys, clicks and wheel turns on a 1024 x 768
 * screen, then checks its geometry, its picture and the main window's state. Each test writes
 * one-colour pages to disk before starting the program, opens the viewer from the main window's
 * list, and tells pages apart by colour. Files are rewritten, broken or removed after the start to
 * show when a step or a close reads the disk again. The message count is cumulative, so error
 * checks compare against an expected running total.
 */
#include <gtest/gtest.h>

#include "viewer_fixture.h"

namespace artpack {
namespace {

using namespace testing_support;

class TextArtViewer : public ViewerFixture {
 protected:
  TForm4& v() { return *program->form4; }
  void threePages() { threePictures("ASCII"); }
  void openAt(int i) { openViewer(&TForm1::btnasciiClick, i, v()); }
  // A completed step leaves index, list selection and picture in agreement. The preview is not
  // compared, because steps here don't touch it until the viewer closes.
  void expectShowing(int index, tk::Color c) {
    EXPECT_EQ(f().browser.CurrentAscii, index);
    EXPECT_EQ(f().files->itemIndex(), index);
    EXPECT_EQ(colourOf(*v().Image1), c);
  }
  int top() { return v().Image1->top(); }
  // Closes the error box over the viewer. The window system gives the focus back to the
  // viewer, which lay under the box.
  void dismissError() {
    app.dismissErrorBox();
    pump();
  }
};

struct LayoutCase {
  // Size of the page file in pixels. Width and height are treated differently: a width over 1024
  // narrows the box to the screen, while the height is kept and scrolled.
  int w, h;
  tk::Rect box;    // the picture box's bounds at the start
  tk::Rect drawn;  // where the picture lands
  bool note;
  // The first multiple of -40 at or below 768 minus the box height: 768 - 3000 = -2232 gives
  // -2240, and 768 - 769 = -1 gives -40. It is 0 when the page fits.
  int lowestTop;   // where Down stops
};

TEST_F(TextArtViewer, LayoutNoteAndScrollRangeFollowThePictureSize) {
  // In the 1500-wide cases the box keeps the file's height while the picture shrinks inside it:
  // 2000 * 1024 / 1500 = 1365. Note and scroll range follow the box, so the end is -1240 from 768
  // - 2000 = -1232. An odd margin rounds up: (1024 - 601) / 2 = 211.5 puts the left edge at 212.
  const LayoutCase cases[] = {
      {800, 3000, {112, 0, 912, 3000}, {112, 0, 912, 3000}, true, -2240},
      {800, 600, {112, 0, 912, 600}, {112, 0, 912, 600}, false, 0},
      {1500, 600, {0, 0, 1024, 600}, {0, 0, 1024, 409}, false, 0},
      {1500, 2000, {0, 0, 1024, 2000}, {0, 0, 1024, 1365}, true, -1240},
      {1024, 768, {0, 0, 1024, 768}, {0, 0, 1024, 768}, false, 0},
      {601, 769, {212, 0, 813, 769}, {212, 0, 813, 769}, true, -40},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    picture("ASCII", "p" + std::to_string(i) + ".png", cases[i].w, cases[i].h, kCyan);
  startProgram();
  openAt(0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const LayoutCase& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // The Right key at the end of each pass moves to the next page, so list order must match case
    // order; the names p0 to p5 keep it so.
    ASSERT_EQ(f().browser.CurrentAscii, static_cast<int>(i));
    EXPECT_EQ(v().Image1->bounds(), c.box);
    EXPECT_EQ(v().Image1->pictureRect(), c.drawn);
    EXPECT_EQ(v().Label1->visible(), c.note);
    // Down: 40 pixels a step, until the top is no longer above H - height.
    for (int expected = -40; expected >= c.lowestTop; expected -= 40) {
      key(tk::Key::Down);
      ASSERT_EQ(top(), expected);
    }
    // One more Down at the end must change nothing. For pages that fit, the loop above runs zero
    // times and this alone shows that Down leaves them at 0.
    key(tk::Key::Down);
    EXPECT_EQ(top(), c.lowestTop);
    EXPECT_EQ(v().Image1->pictureRect(), c.drawn.offset(0, c.lowestTop));
    // The wheel away from the user goes back up, exactly to 0 and no further.
    for (int expected = c.lowestTop + 40; expected <= 0; expected += 40) {
      wheel({1000, 400}, 1);
      ASSERT_EQ(top(), expected);
    }
    key(tk::Key::Up);
    wheel({1000, 400}, 1);
    EXPECT_EQ(top(), 0);
    key(tk::Key::Right);
  }
  EXPECT_EQ(messages(), 0u);
}

TEST_F(TextArtViewer, WheelTowardTheUserAndUpKeyScrollToo) {
  picture("ASCII", "tall.png", 100, 1000, kCyan);
  startProgram();
  openAt(0);
  wheel({500, 500}, -2);  // two notches: two steps
  EXPECT_EQ(top(), -80);
  key(tk::Key::Up);
  EXPECT_EQ(top(), -40);
  // After scrolling to the end the lower part of the screen is black.
  for (int n = 0; n < 10; ++n) key(tk::Key::Down);
  // 768 - 1000 = -232, so the scroll stops at -240 and the later Downs are ignored. The page then
  // ends at row 1000 - 240 = 760, making 759 its last row.
  EXPECT_EQ(top(), -240);
  const tk::Bitmap& frame = backend.window(v().windowId())->frame;
  EXPECT_EQ(frame.pixel(512, 759), kCyan);
  EXPECT_EQ(frame.pixel(512, 760), tk::colors::black);
}

TEST_F(TextArtViewer, NoteSitsAtTheBottomEdge) {
  picture("ASCII", "tall.png", 100, 1000, kCyan);
  startProgram();
  EXPECT_EQ(v().width(), 1024);
  EXPECT_EQ(v().height(), 768);
  EXPECT_EQ(v().Label1->left(), 8);
  EXPECT_EQ(v().Label1->bottom(), 768);
  EXPECT_EQ(v().Label1->caption(), "NOTE: Use mousewheel or arrows to scroll.");
  openAt(0);
  ASSERT_TRUE(v().Label1->visible());
  // Drawn in white over the black background.
  const tk::Bitmap& frame = backend.window(v().windowId())->frame;
  bool white = false;
  const tk::Rect r = v().Label1->bounds();
  // The page is cyan and the background black, so a white pixel inside the label's bounds comes
  // from its text. One is enough, which keeps the test independent of glyph shapes.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) white = white || frame.pixel(x, y) == tk::colors::white;
  EXPECT_TRUE(white);
}

struct StepCase {
  int start;
  std::vector<tk::Key> keys;
  int index;
  tk::Color colour;
};

TEST_F(TextArtViewer, ArrowKeysStepWithWrapAroundAndLeaveThePreviewAlone) {
  threePages();
  startProgram();
  const StepCase cases[] = {
      {0, {tk::Key::Left}, 2, kBlue},
      {2, {tk::Key::Right}, 0, kRed},
      {1, {tk::Key::Right}, 2, kBlue},
      {1, {tk::Key::Left}, 0, kRed},
      {0, {tk::Key::Right, tk::Key::Right, tk::Key::Right}, 0, kRed},
  };
  const tk::Color opened[] = {kRed, kGreen, kBlue};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << ", " << c.keys.size() << " keys");
    openAt(c.start);
    for (tk::Key k : c.keys) key(k);
    expectShowing(c.index, c.colour);
    // Checked before Escape, since closing loads the current page into the preview.
    EXPECT_EQ(previewColour(), opened[c.start]);
    key(tk::Key::Escape);
    EXPECT_FALSE(v().visible());
  }
  EXPECT_EQ(messages(), 0u);
}

TEST_F(TextArtViewer, SingleEntryIsReloadedAndScrolledBackToTheTop) {
  picture("ASCII", "only.png", 100, 1000, kRed);
  startProgram();
  openAt(0);
  // With one entry the index cannot change, so only the new colour proves the reload, and only the
  // return from -80 to 0 proves the new layout.
  for (tk::Key step : {tk::Key::Right, tk::Key::Left}) {
    key(tk::Key::Down);
    key(tk::Key::Down);
    ASSERT_EQ(top(), -80);
    const tk::Color now = step == tk::Key::Right ? kGreen : kBlue;
    picture("ASCII", "only.png", 100, 1000, now);
    key(step);
    expectShowing(0, now);
    EXPECT_EQ(top(), 0);
  }
}

TEST_F(TextArtViewer, ArrowButtonsHighlightStepAndClicksClose) {
  threePages();
  startProgram();
  openAt(1);
  EXPECT_EQ(v().last->bounds(), tk::Rect::fromSize(434, 8, 39, 43));
  EXPECT_EQ(v().last_hl->bounds(), tk::Rect::fromSize(434, 8, 39, 43));
  EXPECT_EQ(v().next->bounds(), tk::Rect::fromSize(512, 8, 39, 43));
  EXPECT_EQ(v().next_hl->bounds(), tk::Rect::fromSize(512, 8, 39, 43));
  // First opening: no highlighted twin.
  EXPECT_FALSE(v().last_hl->visible());
  EXPECT_FALSE(v().next_hl->visible());
  click({450, 20});  // a plain arrow takes no click
  EXPECT_EQ(f().browser.CurrentAscii, 1);
  EXPECT_TRUE(v().visible());
  // The highlighted twin takes the click, and it appears only after a move over the arrow, so each
  // click needs a move first.
  move({530, 20});
  EXPECT_TRUE(v().next_hl->visible());
  EXPECT_FALSE(v().last_hl->visible());
  click({530, 20});
  expectShowing(2, kBlue);
  move({450, 20});
  EXPECT_TRUE(v().last_hl->visible());
  click({450, 20});
  expectShowing(1, kGreen);
  // Over the window's background (the picture is 50 wide in the middle) the twins go.
  move({100, 400});
  EXPECT_FALSE(v().last_hl->visible());
  EXPECT_FALSE(v().next_hl->visible());
  click({100, 400});
  EXPECT_FALSE(v().visible());
  // A click on the picture closes too.
  f().imgboxClick();
  pump();
  ASSERT_TRUE(v().visible());
  // The picture spans x 487 to 537 and overlaps the next arrow, which starts at 512. The last
  // arrow ends at 473, so x = 500 hits the picture alone.
  click({500, 15});  // the 50 x 20 picture, between the arrows
  EXPECT_FALSE(v().visible());
}

TEST_F(TextArtViewer, ClosingLeavesTheLastPageSelectedAndPreviewed) {
  threePages();
  startProgram();
  openAt(2);
  // From 2 the steps wrap to 0 and then reach 1, which is b.png. Its new yellow shows that closing
  // reads the file, as the viewer still holds the green page.
  key(tk::Key::Right);
  key(tk::Key::Right);
  picture("ASCII", "b.png", 50, 20, kYellow);  // the preview is loaded again on closing
  key(tk::Key::Escape);
  EXPECT_FALSE(v().visible());
  EXPECT_EQ(f().browser.CurrentAscii, 1);
  EXPECT_EQ(f().files->itemIndex(), 1);
  EXPECT_EQ(previewColour(), kYellow);
  EXPECT_FALSE(f().Timer(TimerId::Timer3).enabled());
  EXPECT_EQ(backend.focused(), f().windowId());
}

TEST_F(TextArtViewer, StepOntoAMissingOrBrokenPageShowsTheErrorAndMovesTheIndex) {
  picture("ASCII", "a.png", 100, 1000, kRed);
  picture("ASCII", "b.png", 40, 30, kGreen);
  picture("ASCII", "c.png", 40, 30, kBlue);
  startProgram();
  remove("ASCII", "b.png");
  broken("ASCII", "c.png");
  openAt(0);
  // Scrolls to -40 first, so that a layout run by the failed step would show as a changed box.
  key(tk::Key::Down);
  const tk::Rect box = v().Image1->bounds();
  key(tk::Key::Right);  // b: missing
  ASSERT_EQ(messages(), 1u);
  EXPECT_TRUE(app.errorBoxOpen());
  EXPECT_EQ(f().browser.CurrentAscii, 1);
  EXPECT_EQ(f().files->itemIndex(), 0);  // the step ended before the list
  EXPECT_EQ(colourOf(*v().Image1), kRed);
  EXPECT_EQ(v().Image1->bounds(), box);  // and before the layout
  dismissError();
  key(tk::Key::Right);  // c: broken, from the new index
  ASSERT_EQ(messages(), 2u);
  EXPECT_EQ(app.messagesShown()[1].text, "PNG: invalid file signature.");
  EXPECT_EQ(f().browser.CurrentAscii, 2);
  EXPECT_EQ(colourOf(*v().Image1), kRed);
  dismissError();
  // Wraps from 2 to 0. A successful step brings the list selection back in line with the index,
  // which the failed steps had left behind.
  key(tk::Key::Right);
  expectShowing(0, kRed);
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(messages(), 2u);
}

TEST_F(TextArtViewer, ClosingOnABrokenPageShowsTheErrorAndOnAMissingOneNothing) {
  for (const bool brokenFile : {true, false}) {
    SCOPED_TRACE(brokenFile ? "broken" : "missing");
    picture("ASCII", "a.png", 40, 30, kRed);
    picture("ASCII", "b.png", 40, 30, kGreen);
    // The program starts once and serves both rounds, while the page files are written afresh in
    // each. Messages from the first round remain, hence the count taken next.
    if (!program) startProgram();
    const size_t before = messages();
    openAt(0);
    if (brokenFile) broken("ASCII", "b.png");
    else remove("ASCII", "b.png");
    key(tk::Key::Right);  // the step fails and shows its error
    ASSERT_EQ(messages(), before + 1);
    dismissError();
    key(tk::Key::Escape);
    EXPECT_FALSE(v().visible());
    // A broken page is reported twice, by the step and by the close; a missing one only by the
    // step. Neither can be loaded, so the preview stays red.
    EXPECT_EQ(messages(), before + (brokenFile ? 2 : 1));
    EXPECT_EQ(previewColour(), kRed);
    if (brokenFile) app.dismissErrorBox();  // the viewer is closed by now
  }
}

TEST_F(TextArtViewer, StepsLeaveAListOfOtherContentAlone) {
  threePages();
  startProgram();
  f().btnasciiClick();
  choose(2);
  f().btnsfxClick();
  ASSERT_EQ(f().files->itemIndex(), 0);
  f().imgboxClick();
  pump();
  ASSERT_TRUE(v().visible());
  key(tk::Key::Right);
  key(tk::Key::Right);
  // The steps go 2, 0, 1 in the viewer's own index. A step that wrote to the music list would have
  // moved its selection away from 0.
  EXPECT_EQ(f().browser.CurrentAscii, 1);
  EXPECT_EQ(colourOf(*v().Image1), kGreen);
  EXPECT_EQ(f().files->items(), (std::vector<std::string>{"b.mod"}));
  EXPECT_EQ(f().files->itemIndex(), 0);
  EXPECT_EQ(messages(), 0u);
}

}  // namespace
}  // namespace artpack
