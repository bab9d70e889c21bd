#include "image/undo_commands.h"

#include "context/editor_context.h"
#include "ui/cell_view.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

// Move, so that the cell under the cursor is not painted over the step just
// put back.
void showStep(EditorContext& ed) {
    ed.state.editStatus = EditStatus::Move;
    redrawCells(ed);
    drawIndicators(ed);
}

}  // namespace

void undoChange(EditorContext& ed) {
    if (ed.currentHistory().undo(ed.currentGrid())) showStep(ed);
}

void redoChange(EditorContext& ed) {
    if (ed.currentHistory().redo(ed.currentGrid())) showStep(ed);
}

}  // namespace tessaro
