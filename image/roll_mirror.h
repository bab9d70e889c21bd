#pragma once

namespace tessaro {

struct EditorContext;

// Roll and mirror of the current buffer's active area. The other buffers,
// the clipboard and the cells outside the active area are never touched.

// Sets the status to Move, asks for the step in the prompt panel and rolls
// right (rollHorizontal) or down by it; an empty answer rolls nothing and
// redraws nothing.
void rollImage(EditorContext& ed);
// After "Mirror image to X axis ? " or "... Y axis ? ": reverses the columns
// or the rows. A cancelled question changes nothing, the status included.
void mirrorImageX(EditorContext& ed);
void mirrorImageY(EditorContext& ed);

// The steps below the questions, for callers that have their answer already.

// Rolls by max(steps, 1) cells in the direction rollHorizontal names and
// draws the editing view.
void rollCurrentImage(EditorContext& ed, int steps);

enum class MirrorAxis { X, Y };
// Mirrors along the axis, sets the status to Move and draws the editing view.
void mirrorCurrentImage(EditorContext& ed, MirrorAxis axis);

}  // namespace tessaro
