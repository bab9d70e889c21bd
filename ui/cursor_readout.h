#pragma once

namespace tessaro {

struct Editor;

// Wrap the cursor column (row) into the grid and redraw its read-out.
void showCursorX(Editor& ed);
void showCursorY(Editor& ed);

}  // namespace tessaro
