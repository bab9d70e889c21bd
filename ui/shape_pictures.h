#pragma once

#include "device/graphics_array.h"
#include "model/shape_cells.h"

namespace tessaro {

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
