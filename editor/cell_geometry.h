#pragma once

#include "editor/editor.h"

namespace tessaro {

// The rectangle of grid cell (x, y), 1-based, with its corners on the grid
// lines.
struct CellRect {
    int x1, y1, x2, y2;
};

inline CellRect cellRect(const EditorLayout& l, int x, int y) {
    return {(x - 1) * l.cellWidth + l.gridLeft, (y - 1) * l.cellHeight + l.gridTop, x * l.cellWidth + l.gridLeft,
            y * l.cellHeight + l.gridTop};
}

inline CellRect cursorRect(const Editor& ed) {
    return cellRect(ed.layout, ed.state.cursorX, ed.state.cursorY);
}

// The preview pixel of cell (x, y); \ is integer division in the column.
inline double previewX(const Editor& ed, int x) {
    return ed.layout.previewCentreX - ed.state.gridCols / 2 + x;
}
inline double previewY(const Editor& ed, int y) {
    return ed.previewTop() + y;
}

}  // namespace tessaro
