// Spawning, projection, re-spawning and brightness of the stars.
#include "starfield_fixture.h"

namespace artpack::testing_support {
namespace {

TEST_F(StarfieldTest, InitSeedsTheGeneratorAndSpawnsEveryStarInsideTheBox) {
  // The stars come from the seeded generator, X drawn before Y, stars in number order.
  tk::Random reference;
  reference.seed(12345);
  for (int i = 1; i <= Starfield::kStarCount; ++i) {
    const TStar& s = field.star(i);
    const int x = reference(kW) - kW / 2;
    const int y = reference(kH) - kH / 2;
    ASSERT_EQ(s.X, x) << "star " << i;
    ASSERT_EQ(s.Y, y) << "star " << i;
    ASSERT_EQ(s.Z, 256) << "star " << i;
  }
  EXPECT_EQ(field.StarSpeed, 2);

  // Re-spawns keep to -233..232 x -136..136.
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int k = 0; k < 20000; ++k) {
    field.ResetStar(1);
    const TStar& s = field.star(1);
    ASSERT_EQ(s.Z, 256);
    minX = std::min(minX, s.X), maxX = std::max(maxX, s.X);
    minY = std::min(minY, s.Y), maxY = std::max(maxY, s.Y);
  }
  EXPECT_EQ(minX, -233);
  EXPECT_EQ(maxX, 232);
  EXPECT_EQ(minY, -136);
  EXPECT_EQ(maxY, 136);

  // The canvas keeps a black brush, a 1-pixel pen and bold Lucida Console; frames are the
  // preview box's size.
  ASSERT_TRUE(field.StarCanvasSurface.has_value());
  EXPECT_EQ(field.CanvasSize, (tk::Size{kW, kH}));
  for (int round = 0; round < 2; ++round) {
    const tk::Canvas& c = *field.StarCanvasSurface;
    EXPECT_EQ(c.brush.color, tk::colors::black);
    EXPECT_FALSE(c.brush.clear);
    EXPECT_EQ(c.pen.width, 1);
    EXPECT_EQ(c.font.face, "Lucida Console");
    EXPECT_TRUE(c.font.bold);
    Frames(1);  // frames change only pen colour, font size and font colour
    EXPECT_EQ(field.StarCanvas().size(), (tk::Size{kW, kH}));
  }
}

struct ProjectionCase {
  const char* what;
  int x, y;
  bool respawned;
  int screenX, screenY;
};

class StarProjection : public StarfieldTest,
                       public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(StarProjection, FirstStepFromSpawnDepth) {
  const ProjectionCase& c = GetParam();
  constexpr int kStar = 7;  // grey 241
  ParkAllStars();
  field.star(kStar) = TStar{c.x, c.y, 256, 0, 0, 0, 0};
  Frames(1);

  const TStar& s = field.star(kStar);
  // At spawn depth a star projects exactly onto its place plus the centre.
  EXPECT_EQ(s.PrevX, c.x + 233);
  EXPECT_EQ(s.PrevY, c.y + 136);
  EXPECT_EQ(s.ScreenX, c.screenX);
  EXPECT_EQ(s.ScreenY, c.screenY);
  EXPECT_EQ(field.LastStarsRespawned, c.respawned ? 1 : 0);
  if (c.respawned) {
    EXPECT_EQ(s.Z, 256);
    EXPECT_EQ(LitPixelsOutsideText(), 0) << "a re-spawned star draws nothing";
  } else {
    EXPECT_EQ(s.Z, 254);
    // The streak's first pixel (its end point is left out) has the star's grey, and nothing else
    // outside the texts is lit.
    ASSERT_FALSE(InTextCell(s.PrevX, s.PrevY));
    EXPECT_EQ(field.StarCanvas().pixel(s.PrevX, s.PrevY), Grey(241));
    EXPECT_EQ(LitPixelsOutsideText(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarProjection,
    ::testing::Values(
        ProjectionCase{"LeftEdge", -233, 0, true, -1, 136},
        ProjectionCase{"OneRightOfLeftEdge", -232, 0, true, 0, 136},  // 0 counts as outside
        ProjectionCase{"TopEdge", 0, -136, true, 233, -1},
        ProjectionCase{"OneBelowTopEdge", 0, -135, true, 233, 0},
        ProjectionCase{"RightEdge", 232, 0, false, 466, 136},      // W itself is still inside
        ProjectionCase{"BottomEdge", 0, 136, false, 233, 273},     // so is H
        ProjectionCase{"TruncatesTowardZero", -201, -101, false, 31, 35},  // floor gives 30, 34
        ProjectionCase{"LowerRight", 200, 100, false, 434, 236}),
    [](const auto& info) { return std::string(info.param.what); });

struct CentreCase {
  int x, y;
};

class CentreStar : public StarfieldTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(CentreStar, StaysInTheBoxUntilItsDepthRunsOut) {
  ParkAllStars();
  field.star(1) = TStar{GetParam().x, GetParam().y, 256, 0, 0, 0, 0};
  for (int k = 1; k <= 127; ++k) {
    Frames(1);
    ASSERT_EQ(field.star(1).Z, 256 - 2 * k) << "frame " << k;
    ASSERT_EQ(field.LastStarsRespawned, 0) << "frame " << k;
    ASSERT_EQ(field.LastStarsShown, 100) << "frame " << k;
  }
  Frames(1);  // depth 2 -> 0: every star re-spawns and nothing is drawn for it
  EXPECT_EQ(field.LastStarsRespawned, 100);
  EXPECT_EQ(field.LastStarsShown, 0);
  EXPECT_EQ(LitPixelsOutsideText(), 0);
  for (int i = 1; i <= Starfield::kStarCount; ++i) EXPECT_EQ(field.star(i).Z, 256);
}

INSTANTIATE_TEST_SUITE_P(Cases, CentreStar,
                         ::testing::Values(CentreCase{0, 0}, CentreCase{1, 1}, CentreCase{-1, 1},
                                           CentreCase{1, -1}, CentreCase{-1, -1}),
                         [](const auto& info) {
                           auto n = [](int v) { return v < 0 ? "M" + std::to_string(-v) : std::to_string(v); };
                           return "X" + n(info.param.x) + "Y" + n(info.param.y);
                         });

TEST_F(StarfieldTest, AStarAtTheCentreNeverDrawsAnything) {
  ParkAllStars();
  for (int k = 1; k <= 128; ++k) {
    Frames(1);
    ASSERT_EQ(LitPixelsOutsideText(), 0) << "frame " << k;
  }
}

struct GreyCase {
  std::vector<int> stars;  // all put on the same spot
  int grey;
};

class StarGrey : public StarfieldTest, public ::testing::WithParamInterface<GreyCase> {};

TEST_P(StarGrey, FollowsTheStarNumberAndTheHigherNumberWins) {
  ParkAllStars();
  for (int i : GetParam().stars) field.star(i) = TStar{200, 100, 256, 0, 0, 0, 0};
  Frames(1);
  // The streak runs from (433, 236) to (434, 236), end point left out.
  EXPECT_EQ(field.StarCanvas().pixel(433, 236), Grey(GetParam().grey));
  EXPECT_EQ(field.StarCanvas().pixel(434, 236), tk::colors::black);
}

INSTANTIATE_TEST_SUITE_P(Cases, StarGrey,
                         ::testing::Values(GreyCase{{1}, 253}, GreyCase{{50}, 155},
                                           GreyCase{{100}, 55}, GreyCase{{10, 20}, 215},
                                           GreyCase{{99, 3}, 57}),
                         [](const auto& info) {
                           std::string name = "Stars";
                           for (int i : info.param.stars) name += "_" + std::to_string(i);
                           return name;
                         });

}  // namespace
}  // namespace artpack::testing_support
