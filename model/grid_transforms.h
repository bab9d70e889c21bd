#pragma once

#include "model/shape_buffers.h"

namespace tessaro {

// Rearrangements of the cells of one grid's active area; no colour changes
// and no cell outside the area is read or written. Areas larger than the
// store are cut to it.

// Shifts the area right by n cells, the columns that leave the right edge
// coming back in at the left, as n passes of a shift by one would. A count
// below 1 moves nothing.
void rollRight(CellGrid& grid, CellArea area, int n);
// The same downwards: the rows that leave the bottom come back at the top.
void rollDown(CellGrid& grid, CellArea area, int n);

// Reverses the order of the columns of the area (a left-right flip).
void mirrorColumns(CellGrid& grid, CellArea area);
// Reverses the order of the rows of the area (a top-bottom flip).
void mirrorRows(CellGrid& grid, CellArea area);

}  // namespace tessaro
