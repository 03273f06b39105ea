/*
 * Checks CoverMarkedTiles, which turns a grid of marked tiles into pixel rectangles, in two ways:
 * small drawn grids must give exact rectangles, and random grids must stay within general limits.
 * Both kinds of result pass through one shared checker. It counts the runs of marked tiles in the
 * rows and derives from that how many unmarked tiles the cover may include.
 */
#include "decor/tile_cover.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace artpack {
namespace {

// A grid from rows of '#' (marked) and '.', tiles of 8 pixels.
TileGrid Grid(const std::vector<std::string>& rows) {
  // The width comes from the first row, so there must be at least one row and all rows must be
  // equally long.
  TileGrid g{int(rows[0].size()), int(rows.size()), 8, {}};
  for (const std::string& row : rows)
    for (char c : row) g.marked.push_back(c == '#');
  return g;
}

long MarkedCount(const TileGrid& g) {
  long n = 0;
  for (uint8_t m : g.marked) n += m != 0;
  return n;
}

// Runs of marked tiles along the rows, as they are before any join.
long Runs(const TileGrid& g) {
  long n = 0;
  // A run is counted at its first tile, the one with no marked tile to its left, so "##......##"
  // counts as two.
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.cols; ++x)
      n += g.marked[size_t(y * g.cols + x)] && (x == 0 || !g.marked[size_t(y * g.cols + x - 1)]);
  return n;
}

// Every marked tile lies in a rectangle; each join that saved a rectangle added at most
// joinCost tiles that were not marked; every rectangle lies on the grid and inside it.
void ExpectGoodCover(const TileGrid& g, const std::vector<tk::Rect>& cover, int joinCost) {
  long tiles = 0;
  for (const tk::Rect& r : cover) {
    EXPECT_FALSE(r.empty());
    EXPECT_EQ(r.left % g.tile, 0);
    EXPECT_EQ(r.top % g.tile, 0);
    EXPECT_EQ(r.right % g.tile, 0);
    EXPECT_EQ(r.bottom % g.tile, 0);
    EXPECT_TRUE((tk::Rect{0, 0, g.cols * g.tile, g.rows * g.tile}.covers(r)));
    // Areas are summed per rectangle, so a tile lying in two rectangles counts twice and overlap
    // is charged as waste too.
    tiles += long(r.width() / g.tile) * (r.height() / g.tile);
  }
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.cols; ++x) {
      if (!g.marked[size_t(y * g.cols + x)]) continue;
      const tk::Point centre{x * g.tile + g.tile / 2, y * g.tile + g.tile / 2};
      bool covered = false;
      for (const tk::Rect& r : cover) covered = covered || r.contains(centre);
      EXPECT_TRUE(covered) << "tile " << x << "," << y;
    }
  // Without joins there would be one rectangle per run. The staircase below has 5 runs and 2
  // rectangles, so 3 joins; its 9 + 4 tiles hold 5 marked ones, and the waste of 8 is within 4 *
  // 3.
  const long joins = Runs(g) - long(cover.size());
  EXPECT_GE(joins, 0);
  EXPECT_LE(tiles - MarkedCount(g), long(joinCost) * joins);
}

TEST(TileCover, SmallGridsBecomeTheExpectedRectangles) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<tk::Rect> expected;
  };
  const Case cases[] = {
      {"nothing marked", {"....", "...."}, {}},
      {"one tile", {"....", ".#.."}, {{8, 8, 16, 16}}},
      {"a gap of four closes", {"#....#"}, {{0, 0, 48, 8}}},
      {"a gap of five stays", {"#.....#"}, {{0, 0, 8, 8}, {48, 0, 56, 8}}},
      {"a column grows down", {".#.", ".#.", ".#."}, {{8, 0, 16, 24}}},
      {"a staircase joins while the corners stay small",
       {"#....", ".#...", "..#..", "...#.", "....#"},
       {{0, 0, 24, 24}, {24, 24, 40, 40}}},
      {"far apart blocks stay apart",
       {"##......##", "##......##"},
       {{0, 0, 16, 16}, {64, 0, 80, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TileGrid g = Grid(c.rows);
    const std::vector<tk::Rect> cover = CoverMarkedTiles(g, 4);
    // The vectors are compared element by element, so the order of the rectangles matters as well.
    EXPECT_EQ(cover, c.expected);
    ExpectGoodCover(g, cover, 4);
  }
}

TEST(TileCover, RandomGridsAreCoveredWithBoundedWaste) {
  std::mt19937 random(7);
  for (const double density : {0.02, 0.1, 0.4, 0.9}) {
    for (int round = 0; round < 20; ++round) {
      TileGrid g{59, 35, 8, {}};
      std::bernoulli_distribution marked(density);
      for (int i = 0; i < g.cols * g.rows; ++i) g.marked.push_back(marked(random));
      // At join cost 0 the limit leaves no room for unmarked tiles or overlap: the areas must add
      // up to exactly the marked tiles.
      for (const int joinCost : {0, 4, 16}) {
        SCOPED_TRACE(testing::Message() << "density " << density << " round " << round
                                        << " join cost " << joinCost);
        ExpectGoodCover(g, CoverMarkedTiles(g, joinCost), joinCost);
      }
    }
  }
}

}  // namespace
}  // namespace artpack
