#pragma once

#include <vector>

#include "device/graphics_array.h"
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

// Pictures of the preview as the cells alone make it, whatever the screen
// shows around the preview (on a short screen a tall preview reaches the
// status panel): the cells are drawn at their preview pixels on a blank
// screen of the shape's mode and captured there, from the preview's corner.

// The saved image: the cells with a one-pixel margin of colour 0,
// (cols + 2) x (rows + 2) pixels, in the elements the grid's count reserves.
GraphicsArray savedImage(const ShapeCells& shape);

// The animate block: the cells with a blank column on the left and a blank
// row above and below, (cols + 1) x (rows + 2) pixels.
GraphicsArray animateBlock(const ShapeCells& shape);

}  // namespace tessaro
