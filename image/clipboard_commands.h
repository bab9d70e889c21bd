#pragma once

namespace tessaro {

struct EditorContext;

// The commands on a buffer as a whole. Each asks first and goes on only on
// Ok; all of them work on the active area of the current buffer alone.

// Copies the buffer into the clipboard.
void copyToClipboard(EditorContext& ed);
// Copies the clipboard into the buffer, once something was copied or cut
// into it; the cells are repainted whatever the answer.
void pasteFromClipboard(EditorContext& ed);
// Moves the buffer into the clipboard; the status becomes Move before the
// question is asked.
void cutToClipboard(EditorContext& ed);
// Clears the buffer; whatever the answer, the cursor goes home and the status
// becomes Move.
void newImage(EditorContext& ed);

}  // namespace tessaro
