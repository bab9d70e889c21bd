#pragma once

#include <cstdint>

namespace tessaro {

struct EditorContext;

// Applies the profile of a mode number (written back remapped: 2 to 6, 10
// and 11 become 7), sets the mode and draws the title bar.
void setupScreen(EditorContext& ed, int16_t& requestedMode);
// Lays out and draws the grid, the preview and the cells of the current buffer.
void drawEditingView(EditorContext& ed);
// The full redraw every full-screen view ends with: editing starts afresh,
// with the start values and the clipboard counted as empty.
void redrawAll(EditorContext& ed);

}  // namespace tessaro
