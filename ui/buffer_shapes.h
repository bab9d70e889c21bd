#pragma once

#include <vector>

#include "model/shape_cells.h"

namespace tessaro {

struct EditorContext;

// The cells of the current buffer within the grid, in the screen mode set.
ShapeCells currentShape(const EditorContext& ed);

// The frames of an animation: the cells within the grid of each of buffers
// 1 to 3 that has a cell of a colour other than 0 there, in buffer order.
std::vector<ShapeCells> frameShapes(const EditorContext& ed);
// What the commands that take the frames say when there are none.
inline constexpr const char* kNoFramesText = "The buffers are empty !";

}  // namespace tessaro
