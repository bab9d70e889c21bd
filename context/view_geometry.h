#pragma once

#include "context/editor_context.h"
#include "model/cell_geometry.h"

namespace tessaro {

// Where the editor's cursor and preview lie, from its layout and state.

inline CellRect cursorRect(const EditorContext& ed) {
    return cellRect(ed.layout, ed.state.cursorX, ed.state.cursorY);
}

// The preview pixel of cell (x, y); the column uses integer division.
inline double previewX(const EditorContext& ed, int x) {
    return ed.layout.previewCentreX - ed.state.gridCols / 2 + x;
}
inline double previewY(const EditorContext& ed, int y) {
    return ed.previewTop() + y;
}

// The frame around a preview of cols x rows pixels, computed on reals: for
// an odd cols its left edge is a half-integer.
inline RealRect previewFrame(const EditorContext& ed, int cols, int rows) {
    const double p = ed.layout.previewCentreX, top = ed.previewTop();
    return {p - cols / 2.0 - 1, top - 1, p + cols / 2.0 + 2, top + rows + 2};
}
inline RealRect previewFrame(const EditorContext& ed) {
    return previewFrame(ed, ed.state.gridCols, ed.state.gridRows);
}

}  // namespace tessaro
