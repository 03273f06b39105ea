// Pictures of extreme proportions and long text-art pages through the preview and the viewers.
#include <gtest/gtest.h>

#include "viewer_fixture.h"

namespace artpack {
namespace {

using namespace testing_support;

class PictureSizes : public ViewerFixture {};

// A long page is small in pixels: it opens at natural size and scrolls to its end.
TEST_F(PictureSizes, LongTextArtPageOpensAndScrolls) {
  picture("ASCII", "long.png", 640, 17000, kCyan);
  startProgram();
  f().btnasciiClick();
  pump();
  EXPECT_EQ(messages(), 0u);
  EXPECT_EQ(f().imgbox->pictureRect().size(), (tk::Size{10, 273}));  // 640 * 273 / 17000
  f().imgboxClick();
  pump();
  TForm4& v = *program->form4;
  ASSERT_TRUE(v.visible());
  EXPECT_EQ(v.Image1->bounds(), tk::Rect::fromSize(192, 0, 640, 17000));
  EXPECT_TRUE(v.Label1->visible());
  for (int i = 0; i < 500; ++i) key(tk::Key::Down);
  EXPECT_EQ(v.Image1->top(), -16240);  // the first top not above 768 - 17000
  EXPECT_EQ(v.frame().pixel(512, 100), kCyan);
  EXPECT_EQ(v.frame().pixel(512, 767), tk::colors::black);  // 8 rows past the page's end
}

// One-pixel-thin pictures as wide or as tall as the formats allow show without trouble.
TEST_F(PictureSizes, OnePixelThinPicturesShow) {
  picture("GFX", "a-wide.png", 65535, 1, kRed);
  picture("GFX", "b-tall.png", 1, 65535, kGreen);
  startProgram();
  f().btngfxClick();
  pump();
  EXPECT_EQ(f().imgbox->pictureRect().size(), (tk::Size{466, 0}));
  choose(1);
  pump();
  EXPECT_EQ(f().imgbox->pictureRect().size(), (tk::Size{0, 273}));
  f().imgboxClick();
  pump();
  ASSERT_TRUE(program->form3->visible());
  key(tk::Key::Right);
  key(tk::Key::Right);
  EXPECT_EQ(f().browser.CurrentGfx, 1);
  key(tk::Key::Escape);
  EXPECT_EQ(messages(), 0u);
}

}  // namespace
}  // namespace artpack
