#include "image/buffer_view.h"

#include <string>

#include "context/editor_context.h"
#include "device/nearest.h"
#include "model/number_text.h"
#include "ui/editing_view.h"
#include "ui/key_wait.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

// Band `band` (from 1) of height h: a white box from the left edge, the
// caption to its right, and the cells as single pixels inside the box.
// Plain pixels from the screen's corner; what falls off the screen is cut.
void drawBand(EditorContext& ed, int band, const std::string& caption, const CellGrid& cells) {
    ScreenDevice& s = ed.screen;
    const int cols = ed.state.gridCols, rows = ed.state.gridRows;
    const int h = rows + 3, top = (band - 1) * h;
    s.drawBox(0, top, cols + 10, band * h, 15);
    drawText(ed.target(), cols + 12, nearest(top + rows / 2.0), caption, nearest(ed.profile.scaleY), 15);
    for (int x = 1; x <= cols; ++x) {
        for (int y = 1; y <= rows; ++y) s.setPixel(x + 5, top + y + 1, cells[x][y]);
    }
}

}  // namespace

void drawBufferView(EditorContext& ed) {
    ed.screen.clearScreen();
    for (int b = 1; b <= 3; ++b) drawBand(ed, b, " Buffer " + numberText(b), ed.buffers->grid(b));
    // Band 4 stays empty.
    drawBand(ed, 5, " Clipboard", ed.clipboard->cells);
}

void viewBuffers(EditorContext& ed) {
    drawBufferView(ed);
    waitKeyOrPress(ed.screen);
    redrawAll(ed);
}

}  // namespace tessaro
