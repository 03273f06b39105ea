#pragma once
// Turns marked tiles of a grid into a few rectangles that cover them. Each rectangle costs a
// fixed amount besides its pixels (a pass over the window's controls, a request to the
// display server), so neighbouring marks are joined where the tiles a join adds unmarked
// cost no more than one rectangle more would: gaps along a row, and a row's run onto the
// rectangle growing down from the rows above.
#include <cstdint>
#include <vector>

#include "toolkit/geometry.h"

namespace artpack {

struct TileGrid {
  int cols = 0, rows = 0;
  int tile = 1;                 // side of a tile, in pixels
  std::vector<uint8_t> marked;  // cols * rows, row by row; non-zero: marked
};

// Rectangles in pixels (tile units times `tile`) that together cover every marked tile and
// may cover unmarked ones: at most `joinCost` unmarked tiles for each join. They may overlap
// where a block grew wide beside another.
std::vector<tk::Rect> CoverMarkedTiles(const TileGrid& grid, int joinCost);

}  // namespace artpack
