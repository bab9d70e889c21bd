#pragma once

namespace tessaro {

struct EditorContext;

// Takes the colour of the cell under the cursor as the drawing colour, as
// the colour picker's Enter does; the indicators show it.
void takeColourAtCursor(EditorContext& ed);

// Every cell of the colour under the cursor takes the drawing colour, after
// the question "Replace colour N ?"; one undo step, the status Move after
// it. When that colour is the drawing colour nothing is asked or changed.
void replaceColourAtCursor(EditorContext& ed);

}  // namespace tessaro
