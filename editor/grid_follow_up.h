#pragma once

namespace tessaro {

struct Editor;

// After the grid size may have changed from oldCols x oldRows: when it did,
// erases the old preview and grid, draws the new view and puts the cursor on
// (1, 1); when it did not, draws nothing.
void followGridChange(Editor& ed, int oldCols, int oldRows);

}  // namespace tessaro
