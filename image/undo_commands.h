#pragma once

namespace tessaro {

struct EditorContext;

// Undo and redo of the changes to the current buffer's cells: a stroke, a
// paste, a cut, a new image, a roll or a mirror. Each sets the status to Move
// and redraws the cells, the preview and the indicators; with nothing to undo
// or redo nothing changes and nothing is drawn.
void undoChange(EditorContext& ed);
void redoChange(EditorContext& ed);

}  // namespace tessaro
