/*
 * Copies the grid's part of an editor buffer into a standalone ShapeCells, for the current buffer
 * alone or for the animation's frames.
 */
#include "ui/buffer_shapes.h"

#include <algorithm>

#include "context/editor_context.h"

namespace tessaro {

namespace {

ShapeCells bufferShape(const EditorContext& ed, int buffer) {
    const int cols = ed.state.gridCols, rows = ed.state.gridRows;
    ShapeCells shape{ed.profile.screenMode, cols, rows, {}};
    shape.cells.reserve(static_cast<std::size_t>(cols) * rows);
    // Coordinates start at 1 and x runs fastest, so cell (x, y) lands at index (y - 1) * cols + x
    // - 1.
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
        // Skipping closes gaps: with buffer 2 empty, buffer 3 becomes the second frame.
        if (std::none_of(shape.cells.begin(), shape.cells.end(), [](uint8_t c) { return c != 0; })) continue;
        frames.push_back(std::move(shape));
    }
    return frames;
}

}  // namespace tessaro
