/*
 * Copies the editor's work out to a RecoveryCopy and puts one back. workOf only reads the editor;
 * restoreWork replaces its work first, then sets up the screen and redraws.
 */
#include "files/recovery/editor_work.h"

#include "context/editor_context.h"
#include "ui/editing_reset.h"
#include "ui/editing_view.h"
#include "ui/setup_screen.h"
#include "ui/status_panel.h"

namespace tessaro {

RecoveryCopy workOf(const EditorContext& ed) {
    RecoveryCopy copy;
    copy.requestedMode = ed.profile.requestedMode;
    copy.gridCols = ed.state.gridCols;
    copy.gridRows = ed.state.gridRows;
    for (int buffer = 1; buffer <= 3; ++buffer) copy.buffers.grid(buffer) = ed.buffers->grid(buffer);
    copy.clipboard = *ed.clipboard;
    return copy;
}

void restoreWork(EditorContext& ed, const RecoveryCopy& copy) {
    *ed.buffers = copy.buffers;
    ed.histories.clear();
    // workOf reads the mode from the profile, so copies made later carry the restored one.
    ed.profile.requestedMode = copy.requestedMode;
    ed.state.gridCols = copy.gridCols;
    ed.state.gridRows = copy.gridRows;
    setupScreen(ed, ed.profile.requestedMode);
    *ed.clipboard = copy.clipboard;
    resetEditingState(ed);
    drawStatusPanel(ed);
    drawEditingView(ed);
}

}  // namespace tessaro
