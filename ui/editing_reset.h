#pragma once

namespace tessaro {

struct EditorContext;

// Puts the editing back to its start values: cursor on (1, 1), status Move,
// colour 15, buffer 1, no key pending, no quit asked for and no mark set.
void resetEditingState(EditorContext& ed);
// The clipboard counts as empty again; its cells stay.
void markClipboardEmpty(EditorContext& ed);

}  // namespace tessaro
