/*
 * Both tools read the cell under the cursor in the current buffer, one to set the drawing colour
 * from it, the other to recolour all cells that match it.
 */
#include "image/colour_tools.h"

#include <string>

#include "context/editor_context.h"
#include "model/cell_shapes.h"
#include "model/number_text.h"
#include "ui/cell_view.h"
#include "ui/confirm_box.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

int colourAtCursor(const EditorContext& ed) {
    return ed.buffers->cell(ed.state.currentBuffer, ed.state.cursorX, ed.state.cursorY);
}

}  // namespace

void takeColourAtCursor(EditorContext& ed) {
    ed.state.currentColour = static_cast<int16_t>(colourAtCursor(ed));
    drawIndicators(ed);
}

void replaceColourAtCursor(EditorContext& ed) {
    // Both are copied as numbers first, because the replacement overwrites the very cell that from
    // came from.
    const int from = colourAtCursor(ed), to = ed.state.currentColour;
    if (from == to) return;
    if (!confirmBox(ed.target(), "Replace colour" + numberText(from) + " ?")) return;
    ed.changeCells([&](CellGrid& grid, CellArea area) { replaceColour(grid, area, from, to); });
    redrawCells(ed);
    // Set before drawIndicators, which shows the status.
    ed.state.editStatus = EditStatus::Move;
    drawIndicators(ed);
}

}  // namespace tessaro
