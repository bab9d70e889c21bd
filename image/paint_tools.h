#pragma once

#include "model/cell_shapes.h"

namespace tessaro {

struct EditorContext;

// The drawing tools that paint cells: the fill, and the shapes from a mark.
// Each change is one undo step, its mirrored half included while mirrored
// drawing is on; each leaves the status at Move, as the other commands that
// change many cells do, so that the next pass paints nothing over it.

// Fills the region of the cell under the cursor with the drawing colour.
void fillAtCursor(EditorContext& ed);

// Sets the mark at the cursor, or takes away the mark that is set.
void toggleMark(EditorContext& ed);
// Draws the shape from the mark to the cursor in the drawing colour and
// takes the mark away; with no mark set, says that one is needed.
void drawShapeFromMark(EditorContext& ed, ShapeKind kind);
// Draws the shape from cell a to cell b in colour, mirrored too while
// mirrored drawing is on, as one undo step; the pointer's shapes come here.
void paintShape(EditorContext& ed, ShapeKind kind, CellPoint a, CellPoint b, int colour);

// Mirrored drawing on and off; the axis shows while it is on.
void toggleMirrorDrawing(EditorContext& ed);
// The onion skin on and off: the empty cells show the previous buffer.
void toggleOnionSkin(EditorContext& ed);

// The text that says a shape needs a mark.
inline constexpr const char* kNoMarkText = "Press K to set a mark !";

}  // namespace tessaro
