#pragma once

namespace tessaro {

struct Editor;

// After "Change Grid ?", asks for the number of columns and then of rows in
// the prompt panel and sets gridCols and gridRows to the values accepted: a
// refused column count leaves both sizes, a refused row count only the rows.
// Changes no cell and draws nothing of the editing view; the screen is as it
// was when it returns.
void changeGrid(Editor& ed);

}  // namespace tessaro
