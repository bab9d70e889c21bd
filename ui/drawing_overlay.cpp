/*
 * Draws the mirror axis and the mark-to-cursor outline straight onto the screen, and remembers in
 * drawn_ what it drew and on which grid. On each refresh the new picture is worked out first, the
 * old one is taken away if it differs, and the new one is then drawn and remembered.
 */
#include "ui/drawing_overlay.h"

#include "context/editor_context.h"
#include "model/cell_shapes.h"
#include "ui/cell_view.h"

namespace tessaro {

namespace {

constexpr int kGridColour = 7;

bool sameLayout(const EditorLayout& a, const EditorLayout& b) {
    return a.gridLeft == b.gridLeft && a.gridTop == b.gridTop && a.cellWidth == b.cellWidth &&
           a.cellHeight == b.cellHeight;
}

// The axis runs down the middle of the grid: on the grid line between the
// two halves of an even number of columns, through the middle column of an
// odd one.
int axisX(const EditorContext& ed) {
    return ed.layout.gridLeft + ed.state.gridCols * ed.layout.cellWidth / 2;
}

void outlineCell(EditorContext& ed, CellPoint c, int colour) {
    const CellRect r = cellRect(ed.layout, c.x, c.y);
    ed.screen.drawBox(r.x1, r.y1, r.x2, r.y2, colour);
}

}  // namespace

void DrawingOverlay::takeAway(EditorContext& ed) {
    if (!drawn_) return;
    const Drawn was = std::move(*drawn_);
    // Moving the value out leaves the optional engaged, so it is emptied here, before the early
    // returns.
    drawn_.reset();
    if (!sameLayout(was.layout, ed.layout) || was.cols != ed.state.gridCols || was.rows != ed.state.gridRows) return;
    for (const CellPoint c : was.outline) outlineCell(ed, c, kGridColour);
    if (!was.axis) return;
    const int cols = ed.state.gridCols;
    if (cols % 2 == 0) {
        ed.screen.drawLine(axisX(ed), ed.layout.gridTop, axisX(ed), ed.layout.gridBottom, kGridColour);
        return;
    }
    // The axis crossed the cells' contents here, so the whole column is redrawn. With 5 columns of
    // width 8 the axis is 20 from the left, in column 5 / 2 + 1 = 3.
    const int middle = cols / 2 + 1;
    for (int y = 1; y <= ed.state.gridRows; ++y) {
        drawCell(ed, middle, y);
        outlineCell(ed, {middle, y}, kGridColour);
    }
}

void DrawingOverlay::refresh(EditorContext& ed) {
    const EditorState& st = ed.state;
    Drawn now{ed.layout, st.gridCols, st.gridRows, st.mirrorDrawing, {}};
    const CellPoint cursor{st.cursorX, st.cursorY};
    const CellPoint mark{st.markX, st.markY};
    const auto onGrid = [&](CellPoint c) { return c.x >= 1 && c.x <= st.gridCols && c.y >= 1 && c.y <= st.gridRows; };
    if (st.hasMark() && onGrid(mark) && onGrid(cursor)) now.outline = rectangleCells(mark, cursor, false);
    // Unchanged, it is drawn again over what the pass repainted under it.
    const bool same = drawn_ && sameLayout(drawn_->layout, now.layout) && drawn_->cols == now.cols &&
                      drawn_->rows == now.rows && drawn_->axis == now.axis && drawn_->outline == now.outline;
    // Must come before the drawing below, or restoring the old lines would wipe parts of the new
    // ones.
    if (!same) takeAway(ed);
    if (now.axis) ed.screen.drawLine(axisX(ed), ed.layout.gridTop, axisX(ed), ed.layout.gridBottom, kAxisColour);
    for (const CellPoint c : now.outline) outlineCell(ed, c, c == mark ? kMarkColour : kOutlineColour);
    // With nothing to show, drawn_ is already empty: a remembered picture is never blank, so it
    // differed and was taken away.
    if (now.axis || !now.outline.empty()) drawn_ = std::move(now);
}

}  // namespace tessaro
