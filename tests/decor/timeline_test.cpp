// The credits screen's time line: drop-in of the credit lines and the title, bobbing, marquee.
#include <cmath>
#include <numbers>
#include <vector>

#include "starfield_fixture.h"
#include "toolkit/picture.h"

namespace artpack::testing_support {
namespace {

struct FrameRecord {
  double phase;           // CreditPhase while the frame was drawn
  std::array<int, 6> y;   // text positions drawn
  int marqueeX;
};

class Timeline : public StarfieldTest {
 protected:
  // Records frames 1..n (index 0 unused, like the frame numbers).
  std::vector<FrameRecord> Record(int n) {
    std::vector<FrameRecord> out(1);
    for (int k = 1; k <= n; ++k) {
      const double phase = field.CreditPhase;
      field.DrawStarfieldFrame(imgbox);
      out.push_back({phase, field.LastTextY, field.LastTextCell[Starfield::kMarquee].left});
    }
    return out;
  }
};

// Rest places of the four credit lines for a phase, bobbing included.
std::array<int, 4> RestY(double phi) {
  auto r = [](double v) { return static_cast<int>(std::nearbyint(v)); };
  return {r(8 * std::sin(phi)) + 70, r(8 * std::cos(phi - std::numbers::pi)) + 110,
          r(8 * std::sin(phi + std::numbers::pi)) + 150, r(8 * std::cos(phi)) + 190};
}

TEST_F(Timeline, DropInBobbingAndMarqueeFollowTheFrameCount) {
  const std::vector<FrameRecord> f = Record(2860);

  struct Expected {
    int frame, title, code, gfx, animations, mainTheme;
  };
  // Frame 1: phase 90 gives bobbing terms 7, 4, -7, -4; frame 101: phase ~80 gives -8, 1, 8, -1.
  for (const Expected& e : {Expected{1, -25, -123, -86, -57, -14},
                            Expected{101, -24, 62, 111, 158, 189}}) {
    SCOPED_TRACE(e.frame);
    EXPECT_EQ(f[e.frame].y[Starfield::kTitle], e.title);
    EXPECT_EQ(f[e.frame].y[Starfield::kCode], e.code);
    EXPECT_EQ(f[e.frame].y[Starfield::kGfx], e.gfx);
    EXPECT_EQ(f[e.frame].y[Starfield::kAnimations], e.animations);
    EXPECT_EQ(f[e.frame].y[Starfield::kMainTheme], e.mainTheme);
  }

  // The title waits for the credits, then walks down one pixel a frame to y 20.
  struct TitleAt {
    int frame, y;
  };
  for (const TitleAt& t : {TitleAt{1, -25}, TitleAt{100, -25}, TitleAt{101, -24},
                           TitleAt{120, -5}, TitleAt{144, 19}, TitleAt{145, 20},
                           TitleAt{2860, 20}}) {
    EXPECT_EQ(f[t.frame].y[Starfield::kTitle], t.y) << "frame " << t.frame;
  }

  // Credit lines: 200 px above rest in frame 1, 2 px less each frame, at rest from frame 101.
  for (int k = 1; k <= 2860; ++k) {
    const int above = k <= 100 ? 200 - 2 * (k - 1) : 0;
    const std::array<int, 4> rest = RestY(f[k].phase);
    for (int line = 0; line < 4; ++line)
      ASSERT_EQ(f[k].y[Starfield::kCode + line], rest[line] - above) << "frame " << k;
    ASSERT_NEAR(f[k].phase, 90.0 - 0.1 * (k - 1), 1e-9) << "frame " << k;
    ASSERT_EQ(f[k].y[Starfield::kMarquee], 260);
  }

  // Marquee: from 480 one pixel left per frame; after the frame drawn at -950 it restarts at 470.
  EXPECT_EQ(f[1].marqueeX, 480);
  std::vector<int> lastFrameOfPass;
  for (int k = 1; k <= 2860; ++k) {
    if (f[k].marqueeX == -950) {
      lastFrameOfPass.push_back(k);
      if (k < 2860) {
        EXPECT_EQ(f[k + 1].marqueeX, 470) << "frame " << k + 1;
      }
    } else if (k > 1 && f[k - 1].marqueeX != -950) {
      EXPECT_EQ(f[k].marqueeX, f[k - 1].marqueeX - 1) << "frame " << k;
    }
  }
  ASSERT_EQ(lastFrameOfPass.size(), 2u);
  EXPECT_EQ(lastFrameOfPass[0], 1431);                      // first pass: 1431 frames
  EXPECT_EQ(lastFrameOfPass[1] - lastFrameOfPass[0], 1421);  // later passes: 1421 frames
}

TEST_F(Timeline, StoppingAndRestartingResetsNothing) {
  Record(50);
  const int marqueeBefore = field.MarqueeX;
  const double phaseBefore = field.CreditPhase;
  const std::array<TStar, Starfield::kStarCount + 1> starsBefore = field.Stars;

  // While stopped the preview shows a picture; the about button empties it before restarting.
  imgbox.setPicture(tk::Picture(tk::Bitmap(20, 10, tk::colors::white), tk::PictureFormat::Png));
  imgbox.clearPicture();
  ASSERT_FALSE(imgbox.hasPicture());

  const std::vector<FrameRecord> f = Record(1);
  EXPECT_EQ(f[1].phase, phaseBefore);
  EXPECT_EQ(f[1].marqueeX, marqueeBefore);
  EXPECT_EQ(marqueeBefore, 430);
  const std::array<int, 4> rest = RestY(f[1].phase);
  for (int line = 0; line < 4; ++line)
    EXPECT_EQ(f[1].y[Starfield::kCode + line], rest[line] - 100) << "credit line " << line;
  EXPECT_EQ(f[1].y[Starfield::kTitle], -25);
  // Every star that this frame did not re-spawn went on from its place and depth.
  int continued = 0;
  for (int i = 1; i <= Starfield::kStarCount; ++i) {
    const TStar& now = field.star(i);
    const TStar& was = starsBefore[i];
    if (now.Z == was.Z - 2 && now.X == was.X && now.Y == was.Y) ++continued;
  }
  EXPECT_EQ(continued, Starfield::kStarCount - field.LastStarsRespawned);
  EXPECT_GT(continued, 0);

  // The frame went into a fresh bitmap of the box's size.
  ASSERT_TRUE(imgbox.hasPicture());
  EXPECT_EQ(imgbox.picture().bitmap(), field.StarCanvas());
}

TEST_F(Timeline, CountersReportTheState) {
  Record(3);
  const StarfieldCounters c = field.counters();
  EXPECT_EQ(c.Frames, 3);
  EXPECT_EQ(c.MarqueeX, 477);
  EXPECT_EQ(c.CreditsDrop, -194);
  EXPECT_EQ(c.TitleDrop, -45);
  EXPECT_NEAR(c.CreditPhase, 89.7, 1e-9);
  EXPECT_EQ(c.StarsShown + c.StarsRespawned, Starfield::kStarCount);
  EXPECT_EQ(c.LastTextCell[Starfield::kMarquee].left, 478);
  EXPECT_EQ(c.LastTextCell[Starfield::kMarquee].top, 260);
}

}  // namespace
}  // namespace artpack::testing_support
