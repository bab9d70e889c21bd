#pragma once

namespace tessaro {

struct EditorContext;

// After "Change Grid ?", asks for the number of columns and then of rows in
// the prompt panel and sets gridCols and gridRows to the values accepted: a
// refused column count leaves both sizes, a refused row count only the rows.
// Changes no cell and draws nothing of the editing view; the screen is as it
// was when it returns.
void changeGrid(EditorContext& ed);

// After the grid size may have changed from oldCols x oldRows: when it did,
// erases the old preview and grid, draws the new view and puts the cursor on
// (1, 1); when it did not, draws nothing.
void followGridChange(EditorContext& ed, int oldCols, int oldRows);

// The G key: changeGrid, then the follow-up from the sizes it started with.
void changeGridAndView(EditorContext& ed);

}  // namespace tessaro
