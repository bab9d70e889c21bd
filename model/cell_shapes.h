#pragma once

#include <vector>

#include "model/cell_geometry.h"
#include "model/shape_buffers.h"

namespace tessaro {

// The cells of the drawing tools, as lists of 1-based cells; none is
// written into a grid here. A shape spans the rectangle of its two corner
// cells, in whichever order they are given.

// Bresenham's line between the centres of cells a and b, a and b included;
// one cell when they are the same.
std::vector<CellPoint> lineCells(CellPoint a, CellPoint b);

// The cells on the border of the rectangle, or all of them when filled.
std::vector<CellPoint> rectangleCells(CellPoint a, CellPoint b, bool filled);

// The ellipse inscribed in the rectangle: a cell is inside when its centre
// is, or when it lies in the middle row or column (so that the ellipse
// touches all four sides however thin it is). The outline is the inside
// cells with a 4-neighbour outside, which leaves no gap a line could pass
// through. Symmetric in both axes of the rectangle.
std::vector<CellPoint> ellipseCells(CellPoint a, CellPoint b, bool filled);

// The shapes a mark and the cursor span.
enum class ShapeKind { Line, Rectangle, FilledRectangle, Ellipse, FilledEllipse };
std::vector<CellPoint> shapeCells(ShapeKind kind, CellPoint a, CellPoint b);

// The cell mirrored across the vertical middle of a grid of cols columns.
inline CellPoint mirroredCell(CellPoint c, int cols) {
    return {cols + 1 - c.x, c.y};
}

// The region of cells of the colour of (x, y) that are joined to it through
// their sides, within the active area, takes the colour. Returns the number
// of cells changed: none when the region has that colour already.
int fillRegion(CellGrid& grid, CellArea area, CellPoint at, int colour);

// Every cell of colour `from` in the active area takes colour `to`; returns
// the number changed.
int replaceColour(CellGrid& grid, CellArea area, int from, int to);

}  // namespace tessaro
