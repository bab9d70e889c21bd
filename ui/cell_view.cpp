#include "ui/cell_view.h"

#include <algorithm>
#include <array>
#include <span>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "device/nearest.h"
#include "ui/onion_skin.h"

namespace tessaro {

namespace {

// A cell's interior: its rectangle less the grid lines around it.
CellRect interiorOf(const CellRect& r) {
    return {r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
}

int previewRow(const EditorContext& ed, int y) {
    return nearest(previewY(ed, y));
}

// Whether the preview pixels of row y land on the interiors of its cells,
// where drawing all interiors before all pixels would change which wins.
bool previewMeetsInteriors(const EditorContext& ed, int y) {
    const int cols = ed.state.gridCols;
    const CellRect first = interiorOf(cellRect(ed.layout, 1, y)), last = interiorOf(cellRect(ed.layout, cols, y));
    const int top = std::min(first.y1, first.y2), bottom = std::max(first.y1, first.y2);
    const int left = std::min({first.x1, first.x2, last.x1, last.x2});
    const int right = std::max({first.x1, first.x2, last.x1, last.x2});
    const int py = previewRow(ed, y);
    const int px0 = static_cast<int>(previewX(ed, 1)), px1 = static_cast<int>(previewX(ed, cols));
    return py >= top && py <= bottom && px1 >= left && px0 <= right;
}

}  // namespace

void drawCell(EditorContext& ed, int x, int y) {
    const int c = ed.buffers->cell(ed.state.currentBuffer, x, y);
    const CellRect r = interiorOf(cellRect(ed.layout, x, y));
    ed.screen.fillPixelBox(r.x1, r.y1, r.x2, r.y2, c);
    ed.screen.setPixelAt(static_cast<int>(previewX(ed, x)), previewRow(ed, y), c);
    drawOnionDot(ed, x, y);
}

// Row by row, each row's interiors as one row of boxes and its preview
// pixels as one span.
void redrawCells(EditorContext& ed) {
    const int cols = ed.state.gridCols;
    const CellGrid& grid = ed.buffers->grid(ed.state.currentBuffer);
    std::array<int, kCellStoreSize> colours{};
    const std::span<const int> row(colours.data(), static_cast<size_t>(cols));
    for (int y = 1; y <= ed.state.gridRows; ++y) {
        if (previewMeetsInteriors(ed, y)) {
            for (int x = 1; x <= cols; ++x) drawCell(ed, x, y);
            continue;
        }
        for (int x = 1; x <= cols; ++x) colours[x - 1] = grid[x][y];
        const CellRect r = interiorOf(cellRect(ed.layout, 1, y));
        ed.screen.fillBoxRow(r.x1, r.y1, r.x2, r.y2, ed.layout.cellWidth, row);
        ed.screen.setPixelRow(static_cast<int>(previewX(ed, 1)), previewRow(ed, y), row);
        if (ed.state.onionSkin)
            for (int x = 1; x <= cols; ++x) drawOnionDot(ed, x, y);
    }
}

}  // namespace tessaro
