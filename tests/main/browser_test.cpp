/*
 * Runs the browser inside the real main form, over picture files written to a folder on disk: the
 * tests call the button handlers and read back the list box, the preview's colour, the credits
 * timer and the recorded music calls. Files have to be in place before the program starts, so
 * SetUp writes them and each test then calls startWith, after changing the folder if it needs to.
 * startWith also throws away the calls made while starting, so that a test sees only those it
 * causes.
 */
#include <gtest/gtest.h>

#include "main/cursor_slots.h"
#include "program_fixture.h"

namespace artpack {
namespace {

using testing_support::ProgramFixture;
using List = std::vector<std::string>;

class Browser : public ProgramFixture {
 protected:
  void SetUp() override {
    // The three GFX pictures and Logo.PNG differ in colour, which is how previewColour tells them
    // apart. The colour alone does not separate page.png from a.png, as both are white.
    picture("GFX", "a.png", 40, 30, tk::colors::white);
    picture("GFX", "b.png", 50, 20, tk::colors::gray);
    picture("GFX", "c.png", 600, 600, tk::colors::green);
    // Listed like the others but no picture, because the extension occurs twice; choosing it must
    // change nothing.
    tree.file("Artpack/GFX/d.png.png");
    picture("ASCII", "Logo.PNG", 20, 90, tk::colors::silver);
    picture("ASCII", "page.png", 10, 10, tk::colors::white);
  }
  void startWith(const List& music = {"zq_main.xm", "b.mod"}) {
    start(music);
    f().show();
    takeCalls();
  }
};

TEST_F(Browser, GfxButtonListsPicturesAndPreviewsTheCurrentOne) {
  startWith();
  f().btngfxClick();
  EXPECT_EQ(f().files->items(), (List{"a.png", "b.png", "c.png", "d.png.png"}));
  EXPECT_EQ(f().files->itemIndex(), 0);
  EXPECT_EQ(previewColour(), tk::colors::white);
  EXPECT_FALSE(f().Timer(TimerId::Timer3).enabled());
  EXPECT_EQ(f().imgbox->cursor(), kCursorOn);
  EXPECT_TRUE(f().browser.GfxShown() && f().browser.GfxCategory() && f().browser.ListHoldsFiles());
  // A large picture is shown shrunk into the box, centred.
  choose(2);
  // 600 x 600 shrinks to the box's height, 273 x 273. The 466 - 273 = 193 pixels left over put it
  // 193 / 2 = 96 pixels from the box's left edge.
  EXPECT_EQ(f().imgbox->pictureRect(), tk::Rect::fromSize(157 + 96, 200, 273, 273));
}

TEST_F(Browser, CategoriesRememberTheirEntries) {
  startWith();
  f().btngfxClick();
  choose(1);
  f().btnasciiClick();
  EXPECT_EQ(f().files->items(), (List{"Logo.PNG", "page.png"}));
  choose(1);
  f().btngfxClick();
  EXPECT_EQ(f().files->itemIndex(), 1);
  EXPECT_EQ(previewColour(), tk::colors::gray);
  f().btnasciiClick();
  EXPECT_EQ(f().files->itemIndex(), 1);
  EXPECT_EQ(f().browser.CurrentAscii, 1);
  EXPECT_TRUE(f().browser.AsciiShown() && !f().browser.GfxShown());
}

TEST_F(Browser, SfxShowsMusicWithoutPlayingAndKeepsThePreview) {
  startWith();
  f().btngfxClick();
  choose(1);
  f().btnsfxClick();
  EXPECT_EQ(f().files->items(), (List{"b.mod", "zq_main.xm"}));
  // The list is sorted, so zq_main.xm, the track that plays, is at index 1 although it was passed
  // first.
  EXPECT_EQ(f().files->itemIndex(), 1);
  EXPECT_TRUE(takeCalls().empty());
  EXPECT_EQ(previewColour(), tk::colors::gray);
  EXPECT_TRUE(f().browser.GfxShown());
  f().files->setItemIndex(0);
  f().btnsfxClick();  // the second press only selects again
  EXPECT_EQ(f().files->itemIndex(), 1);
  // Choosing the entry that plays starts it again from the beginning.
  choose(1);
  const auto calls = takeCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[2], "MusicLoad Artpack/Music/zq_main.xm 4 -> h2");
  EXPECT_EQ(f().player.CurrentTrack, 1);
  // Next moves the music list's selection with it.
  f().btnnextClick();
  EXPECT_EQ(f().files->itemIndex(), 0);
}

// Both folders hold .png files, so the extension cannot say which folder an entry belongs to. The
// category used last decides, and the about button must not reset it.
TEST_F(Browser, PngFollowsTheCategoryAlsoAfterAbout) {
  startWith();
  f().btnasciiClick();
  f().btnaboutClick();
  EXPECT_TRUE(f().Timer(TimerId::Timer3).enabled());
  EXPECT_FALSE(f().imgbox->hasPicture());
  EXPECT_EQ(f().imgbox->cursor(), kCursorOff);
  choose(0);  // "Logo.PNG": text art from the ASCII folder
  EXPECT_EQ(previewColour(), tk::colors::silver);
  EXPECT_FALSE(f().Timer(TimerId::Timer3).enabled());
  f().btngfxClick();
  f().btnaboutClick();
  choose(2);  // "c.png" of the picture list: still a picture
  EXPECT_EQ(previewColour(), tk::colors::green);
  EXPECT_EQ(f().browser.CurrentGfx, 2);
  choose(3);  // "d.png.png" has none of the extensions
  EXPECT_EQ(f().browser.CurrentGfx, 2);
}

TEST_F(Browser, PreviewClickDoesNothingAfterAbout) {
  startWith();
  f().imgboxClick();  // nothing chosen yet
  EXPECT_FALSE(f().Form3->visible());
  f().btngfxClick();
  f().btnaboutClick();
  f().imgboxClick();
  EXPECT_FALSE(f().Form3->visible());
  choose(0);
  f().imgboxClick();
  EXPECT_TRUE(f().Form3->visible());
}

TEST_F(Browser, EmptyCategoryShowsItsLine) {
  tree.folder("Artpack/Empty");
  startWith();
  std::filesystem::remove_all(tree.path() + "Artpack/GFX");
  // The stored list is cleared along with the folder, as it was filled before the folder went.
  f().browser.GfxFiles.clear();
  f().btnsfxClick();
  f().btngfxClick();
  EXPECT_EQ(f().files->items(), (List{"no pictures in directory"}));
  EXPECT_EQ(f().files->itemIndex(), -1);
  // This clicks the message line itself, which must not count as a picture.
  choose(0);
  EXPECT_FALSE(f().browser.GfxShown());
  f().btnsfxClick();
  EXPECT_EQ(f().files->items(), (List{"b.mod", "zq_main.xm"}));
}

TEST_F(Browser, VanishedFileShowsThePreviousPictureAndBrokenFileGoesToTheErrorBox) {
  startWith();
  f().btngfxClick();
  std::filesystem::remove(tree.path() + "Artpack/GFX/b.png");
  choose(1);
  EXPECT_EQ(previewColour(), tk::colors::white);  // a.png, decoded last
  EXPECT_EQ(f().browser.CurrentGfx, 1);
  f().imgboxClick();  // the file is gone: no viewer
  EXPECT_FALSE(f().Form3->visible());

  tree.file("Artpack/GFX/c.png", "not a png at all");
  // The credits must be running before the broken file is chosen, or the timer check at the end
  // would show nothing.
  f().btnaboutClick();
  choose(2);
  ASSERT_EQ(app.messagesShown().size(), 1u);
  EXPECT_EQ(app.messagesShown()[0].text, "PNG: invalid file signature.");
  EXPECT_EQ(f().browser.CurrentGfx, 1);           // unchanged
  EXPECT_TRUE(f().Timer(TimerId::Timer3).enabled());    // a png is loaded before the credits stop
}

}  // namespace
}  // namespace artpack
