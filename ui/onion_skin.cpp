/*
 * Picks the colour an empty cell borrows from another buffer and paints it as a small centred
 * square; colour 0 means there is nothing to paint.
 */
#include "ui/onion_skin.h"

#include <algorithm>

#include "context/editor_context.h"
#include "model/cell_geometry.h"

namespace tessaro {

int onionBuffer(int buffer) {
    return buffer == 1 ? 3 : buffer - 1;
}

int onionColourAt(const EditorContext& ed, int x, int y) {
    const EditorState& st = ed.state;
    if (!st.onionSkin || ed.buffers->cell(st.currentBuffer, x, y) != 0) return 0;
    return ed.buffers->cell(onionBuffer(st.currentBuffer), x, y);
}

// A fifth of the cell's side, at least a pixel, around the cell's middle pixel.
void drawOnionDot(EditorContext& ed, int x, int y) {
    const int colour = onionColourAt(ed, x, y);
    if (colour == 0) return;
    const int side = std::max(1, ed.layout.cellWidth / 5);
    const CellRect r = cellRect(ed.layout, x, y);
    // With the middle at 50, a side of 3 covers 49 to 51. An even side of 4 covers 49 to 52, the
    // extra pixel going right and down.
    const int left = (r.x1 + r.x2) / 2 - (side - 1) / 2, top = (r.y1 + r.y2) / 2 - (side - 1) / 2;
    ed.screen.fillPixelBox(left, top, left + side - 1, top + side - 1, colour);
}

}  // namespace tessaro
