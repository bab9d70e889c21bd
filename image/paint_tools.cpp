/*
 * Paints cells from the editor's state: the commands take the cursor, the mark, the colour and the
 * mirror flag, write through changeCells and then redraw. The shape command hands the mark and
 * cursor to paintShape, which builds the full list of cells before it touches the grid. The
 * toggles change state and no cells.
 */
#include "image/paint_tools.h"

#include "context/editor_context.h"
#include "ui/cell_view.h"
#include "ui/message_box.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

CellPoint cursorOf(const EditorContext& ed) {
    return {ed.state.cursorX, ed.state.cursorY};
}

// Cells count from 1: on 25 x 20, (25, 20) is inside and (0, 1) is not.
bool onArea(CellPoint c, CellArea area) {
    return c.x >= 1 && c.x <= area.cols && c.y >= 1 && c.y <= area.rows;
}

void toMove(EditorContext& ed) {
    ed.state.editStatus = EditStatus::Move;
    drawIndicators(ed);
}

}  // namespace

void fillAtCursor(EditorContext& ed) {
    const CellPoint at = cursorOf(ed);
    const int colour = ed.state.currentColour;
    const bool mirrored = ed.state.mirrorDrawing;
    ed.changeCells([&](CellGrid& grid, CellArea area) {
        fillRegion(grid, area, at, colour);
        // The second fill works on the grid as the first left it, since both cells may lie in one
        // region.
        if (mirrored) fillRegion(grid, area, mirroredCell(at, area.cols), colour);
    });
    redrawCells(ed);
    toMove(ed);
}

void toggleMark(EditorContext& ed) {
    EditorState& st = ed.state;
    if (st.hasMark()) {
        st.clearMark();
        return;
    }
    st.markX = st.cursorX;
    st.markY = st.cursorY;
}

void drawShapeFromMark(EditorContext& ed, ShapeKind kind) {
    EditorState& st = ed.state;
    if (!st.hasMark()) {
        messageBox(ed.target(), kNoMarkText, MessageForm::Error);
        return;
    }
    const CellPoint mark{st.markX, st.markY};
    // The mark is copied above before it is cleared, and is gone by the time paintShape draws.
    st.clearMark();
    paintShape(ed, kind, mark, cursorOf(ed), st.currentColour);
    // paintShape leaves the status as it is, so Move is set here.
    toMove(ed);
}

void paintShape(EditorContext& ed, ShapeKind kind, CellPoint a, CellPoint b, int colour) {
    std::vector<CellPoint> cells = shapeCells(kind, a, b);
    const int cols = ed.state.gridCols;
    if (ed.state.mirrorDrawing) {
        // The count is fixed before the loop: push_back grows the list, and a loop up to
        // cells.size() would mirror the mirrors without end.
        const size_t own = cells.size();
        for (size_t i = 0; i < own; ++i) cells.push_back(mirroredCell(cells[i], cols));
    }
    ed.changeCells([&](CellGrid& grid, CellArea area) {
        // A shape may reach past the area, so each cell is tested before it indexes the grid.
        for (const CellPoint c : cells)
            if (onArea(c, area)) grid[c.x][c.y] = static_cast<int16_t>(colour);
    });
    const CellArea area = ed.activeArea();
    for (const CellPoint c : cells)
        if (onArea(c, area)) drawCell(ed, c.x, c.y);
}

void toggleMirrorDrawing(EditorContext& ed) {
    ed.state.mirrorDrawing = !ed.state.mirrorDrawing;
}

void toggleOnionSkin(EditorContext& ed) {
    ed.state.onionSkin = !ed.state.onionSkin;
    redrawCells(ed);
}

}  // namespace tessaro
