#include "image/undo_commands.h"

#include "model/editor.h"
#include "ui/cell_view.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

// Move, so that the cell under the cursor is not painted over the step just
// put back.
void showStep(Editor& ed) {
    ed.state.editStatus = EditStatus::Move;
    redrawCells(ed);
    drawIndicators(ed);
}

}  // namespace

void undoChange(Editor& ed) {
    if (ed.currentHistory().undo(ed.currentGrid())) showStep(ed);
}

void redoChange(Editor& ed) {
    if (ed.currentHistory().redo(ed.currentGrid())) showStep(ed);
}

}  // namespace tessaro
