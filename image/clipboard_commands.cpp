/*
 * Moves cell images between the current buffer and the clipboard, and clears the buffer for a new
 * image. Each command depends on a confirm box, and holdsImage links them: copy and cut set it,
 * while paste stops with an error box as long as it is false. Paste, cut and new image edit the
 * buffer through changeCells, whereas copy only reads currentGrid.
 */
#include "image/clipboard_commands.h"

#include "context/editor_context.h"
#include "ui/cell_view.h"
#include "ui/confirm_box.h"
#include "ui/cursor_readout.h"
#include "ui/editing_view.h"
#include "ui/message_box.h"
#include "ui/status_panel.h"

namespace tessaro {

void copyToClipboard(EditorContext& ed) {
    if (!confirmBox(ed.target(), "Copy buffer into clipboard ?")) return;
    ed.clipboard->holdsImage = true;
    copyArea(ed.currentGrid(), ed.clipboard->cells, ed.activeArea());
    messageBox(ed.target(), "Image copied into clipboard", MessageForm::Information);
}

void pasteFromClipboard(EditorContext& ed) {
    if (!ed.clipboard->holdsImage) {
        messageBox(ed.target(), "Clipboard is empty", MessageForm::Error);
        return;
    }
    if (confirmBox(ed.target(), "Copy clipboard into buffer ?")) {
        ed.changeCells([&](CellGrid& grid, CellArea area) { copyArea(ed.clipboard->cells, grid, area); });
    }
    redrawCells(ed);
}

void cutToClipboard(EditorContext& ed) {
    ed.state.editStatus = EditStatus::Move;
    if (confirmBox(ed.target(), "Cut buffer into clipboard ?")) {
        ed.clipboard->holdsImage = true;
        ed.changeCells([&](CellGrid& grid, CellArea area) {
            // The copy has to come first, because clearArea then wipes the very cells it reads.
            copyArea(grid, ed.clipboard->cells, area);
            clearArea(grid, area);
        });
        redrawCells(ed);
        messageBox(ed.target(), "Image cut into clipboard", MessageForm::Information);
    }
    drawIndicators(ed);
}

void newImage(EditorContext& ed) {
    if (confirmBox(ed.target(), "Start new image ?")) {
        ed.changeCells([](CellGrid& grid, CellArea area) { clearArea(grid, area); });
    }
    ed.state.editStatus = EditStatus::Move;
    ed.state.cursorX = ed.state.cursorY = 1;
    // Status and cursor are set before these calls so that the view, read-outs and indicators are
    // drawn from the new values.
    drawEditingView(ed);
    showCursorX(ed);
    showCursorY(ed);
    drawIndicators(ed);
}

}  // namespace tessaro
