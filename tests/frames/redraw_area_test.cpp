// What one redraw touches: the credits screen and the analyser mark only their own areas, and
// whatever is composed piece by piece equals a repaint of the whole window, in every state the
// user can reach.
#include <gtest/gtest.h>

#include "program_session.h"

namespace artpack::testing_support {
namespace {

bool AllInside(const tk::DirtyRegion& d, const tk::Rect& area) {
  for (const tk::Rect& r : d.rects())
    if (!area.covers(r)) return false;
  return !d.empty();
}

TEST(RedrawArea, CreditsAndAnalyserMarkOnlyTheirOwnAreas) {
  ProgramSession s;
  ASSERT_TRUE(s.started()) << "demo artpack not found";
  for (int k = 0; k < 160; ++k) s.step();  // texts at rest, marquee inside the box
  TForm1& f = s.form1();
  const tk::Rect box = f.imgbox->bounds(), analyser = f.PaintFrame->bounds();

  f.Timer3Timer();
  EXPECT_TRUE(f.showsFromLayer(*f.imgbox)) << "the credits screen is shown from its own layer";
  EXPECT_TRUE(AllInside(f.dirtyRegion(), box));
  EXPECT_FALSE(f.dirtyRegion().intersects(analyser));
  s.app.updateForms();

  f.Timer2Timer();
  EXPECT_TRUE(f.showsFromLayer(*f.PaintFrame)) << "the analyser is shown from its own layer";
  EXPECT_TRUE(AllInside(f.dirtyRegion(), analyser));
  EXPECT_FALSE(f.dirtyRegion().intersects(box));
  s.app.updateForms();

  // Both in one loop pass: two areas, not the bounding box around them.
  f.Timer2Timer();
  f.Timer3Timer();
  EXPECT_TRUE(f.dirtyRegion().intersects(box));
  EXPECT_TRUE(f.dirtyRegion().intersects(analyser));
  for (const tk::Rect& r : f.dirtyRegion().rects())
    EXPECT_TRUE(box.covers(r) || analyser.covers(r)) << r;
}

// The window composed piece by piece shows what a repaint of all of it shows.
void ExpectSameAsFullRepaint(ProgramSession& s, const tk::Form& form, const char* when) {
  if (!form.visible()) return;
  const tk::Bitmap pieces = s.shown(form);
  const_cast<tk::Form&>(form).invalidateAll();
  s.app.updateForms();
  const tk::Bitmap& whole = s.shown(form);
  ASSERT_EQ(pieces.size(), whole.size()) << when;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x)
      ASSERT_EQ(pieces.pixel(x, y), whole.pixel(x, y)) << when << " at " << x << "," << y;
}

TEST(RedrawArea, PiecewiseCompositionEqualsAFullRepaint) {
  ProgramSession s;
  ASSERT_TRUE(s.started()) << "demo artpack not found";
  TForm1& f = s.form1();
  const tk::Form& viewer = *s.program->form3;
  auto centre = [](const tk::Control& c) {
    return tk::Point{c.left() + c.width() / 2, c.top() + c.height() / 2};
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int ticks;
  };
  const Step steps[] = {
      {"credits drop in", [] {}, 120},
      {"picture in the preview", [&] { s.click(f, centre(*f.btngfx)); }, 40},
      {"picture viewer", [&] { s.click(f, centre(*f.imgbox)); }, 30},
      {"viewer closed", [&] { s.click(viewer, {10, 10}); }, 20},
      {"text art in the preview", [&] { s.click(f, centre(*f.btnascii)); }, 20},
      {"credits again", [&] { s.click(f, centre(*f.btnabout)); }, 60},
      {"highlighted play button", [&] { s.click(f, centre(*f.btnplay)); }, 20},
  };
  for (const Step& step : steps) {
    step.act();
    for (int k = 0; k < step.ticks; ++k) {
      s.step();
      if (k % 7 == 0) {
        ExpectSameAsFullRepaint(s, f, step.what);
        ExpectSameAsFullRepaint(s, viewer, step.what);
      }
    }
  }
  EXPECT_FALSE(viewer.visible());
  EXPECT_GT(f.starfield.FramesDrawn, 180);
}

}  // namespace
}  // namespace artpack::testing_support
