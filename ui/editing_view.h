#pragma once

namespace tessaro {

struct EditorContext;

// Lays out and draws the grid, the preview and the cells of the current buffer.
void drawEditingView(EditorContext& ed);
// The full redraw every full-screen view ends with: editing starts afresh,
// with the start values and the clipboard counted as empty.
void redrawAll(EditorContext& ed);

}  // namespace tessaro
