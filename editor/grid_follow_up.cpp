/*
 * Clears the old preview and the grid area to colour 0, draws both afresh and homes the cursor
 * before the panel shows it.
 */
#include "editor/grid_follow_up.h"

#include "ui/cursor_readout.h"
#include "ui/editing_view.h"
#include "model/cell_geometry.h"
#include "model/editor.h"
#include "ui/status_panel.h"

namespace tessaro {

void followGridChange(Editor& ed, int oldCols, int oldRows) {
    if (ed.state.gridCols == oldCols && ed.state.gridRows == oldRows) return;
    // Measured with the old sizes, since a smaller new preview would leave the old edge standing.
    const RealRect oldFrame = previewFrame(ed, oldCols, oldRows);
    ed.screen.fillBox(oldFrame.x1, oldFrame.y1, oldFrame.x2, oldFrame.y2, 0);
    const EditorLayout& l = ed.layout;
    ed.screen.fillBox(l.gridLeft, l.gridTop, l.gridRight, l.gridBottom, 0);
    drawEditingView(ed);
    ed.state.cursorX = ed.state.cursorY = 1;
    drawIndicators(ed);
    showCursorX(ed);
    showCursorY(ed);
}

}  // namespace tessaro
