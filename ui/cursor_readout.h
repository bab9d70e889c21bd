#pragma once

namespace tessaro {

struct EditorContext;

// Wrap the cursor column (row) into the grid and redraw its read-out.
void showCursorX(EditorContext& ed);
void showCursorY(EditorContext& ed);

}  // namespace tessaro
