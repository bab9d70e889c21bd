#include "ui/cell_view.h"

#include "model/cell_geometry.h"
#include "model/editor.h"

namespace tessaro {

void drawCell(Editor& ed, int x, int y) {
    const int c = ed.buffers->cell(ed.state.currentBuffer, x, y);
    const CellRect r = cellRect(ed.layout, x, y);
    ed.screen.fillBox(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, c);
    ed.screen.setPixel(previewX(ed, x), previewY(ed, y), c);
}

void redrawCells(Editor& ed) {
    for (int y = 1; y <= ed.state.gridRows; ++y) {
        for (int x = 1; x <= ed.state.gridCols; ++x) drawCell(ed, x, y);
    }
}

}  // namespace tessaro
