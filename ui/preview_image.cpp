/*
 * Copies grid cells out of the editor's buffers into shapes and turns shapes into captured
 * pictures. The picture functions need no editor, because the shape carries its own screen mode
 * and size.
 */
#include "ui/preview_image.h"

#include <algorithm>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "device/off_screen.h"
#include "model/screen_profile.h"

namespace tessaro {

namespace {

// The width x height pixels from the preview's corner, the cells drawn
// where the preview shows them.
GraphicsArray previewPicture(const ShapeCells& shape, int width, int height) {
    // The mode must be one that profileFor knows, as its result is used unchecked.
    const ScreenProfile profile = *profileFor(shape.screenMode);
    OffScreen off(shape.screenMode);
    ScreenDevice& s = off.screen;
    const RealPoint corner = previewCorner(profile, shape.cols);
    // Cells count from 1, so the corner's own row and column stay undrawn and become the blank top
    // and left margin.
    for (int y = 1; y <= shape.rows; ++y) {
        for (int x = 1; x <= shape.cols; ++x) s.setPixel(corner.x + x, corner.y + y, shape.at(x, y));
    }
    GraphicsArray image = GraphicsArray::reserve(elementCount(shape.screenMode, 0, 0, shape.cols, shape.rows) + 1);
    s.captureRect(corner.x, corner.y, corner.x + width - 1, corner.y + height - 1, image);
    return image;
}

}  // namespace

namespace {

// Cells are appended row by row, with x running fastest.
ShapeCells bufferShape(const EditorContext& ed, int buffer) {
    const int cols = ed.state.gridCols, rows = ed.state.gridRows;
    ShapeCells shape{ed.profile.screenMode, cols, rows, {}};
    shape.cells.reserve(static_cast<std::size_t>(cols) * rows);
    for (int y = 1; y <= rows; ++y) {
        for (int x = 1; x <= cols; ++x) shape.cells.push_back(static_cast<uint8_t>(ed.buffers->cell(buffer, x, y)));
    }
    return shape;
}

}  // namespace

ShapeCells currentShape(const EditorContext& ed) {
    return bufferShape(ed, ed.state.currentBuffer);
}

std::vector<ShapeCells> frameShapes(const EditorContext& ed) {
    std::vector<ShapeCells> frames;
    for (int buffer = 1; buffer <= 3; ++buffer) {
        ShapeCells shape = bufferShape(ed, buffer);
        // A blank buffer is skipped, so a frame's index is not its buffer number: with buffers 1
        // and 3 painted, frames[1] is buffer 3.
        if (std::none_of(shape.cells.begin(), shape.cells.end(), [](uint8_t c) { return c != 0; })) continue;
        frames.push_back(std::move(shape));
    }
    return frames;
}

GraphicsArray savedImage(const ShapeCells& shape) {
    return previewPicture(shape, shape.cols + 2, shape.rows + 2);
}

// One column narrower than the saved image: a 10 x 10 grid gives 11 x 12 pixels here and 12 x 12
// there.
GraphicsArray animateBlock(const ShapeCells& shape) {
    return previewPicture(shape, shape.cols + 1, shape.rows + 2);
}

}  // namespace tessaro
