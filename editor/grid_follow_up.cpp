#include "editor/grid_follow_up.h"

#include "editor/cursor_readout.h"
#include "editor/editing_view.h"
#include "editor/editor.h"
#include "editor/status_panel.h"

namespace tessaro {

void followGridChange(Editor& ed, int oldCols, int oldRows) {
    if (ed.state.gridCols == oldCols && ed.state.gridRows == oldRows) return;
    const double p = ed.layout.previewCentreX, top = ed.previewTop();
    ed.screen.fillBox(p - oldCols / 2.0 - 1, top - 1, p + oldCols / 2.0 + 2, top + oldRows + 2, 0);
    const EditorLayout& l = ed.layout;
    ed.screen.fillBox(l.gridLeft, l.gridTop, l.gridRight, l.gridBottom, 0);
    drawEditingView(ed);
    ed.state.cursorX = ed.state.cursorY = 1;
    drawIndicators(ed);
    showCursorX(ed);
    showCursorY(ed);
}

}  // namespace tessaro
