#pragma once

namespace tessaro {

struct Editor;

// Puts the editing back to its start values: cursor on (1, 1), status Move,
// colour 15, buffer 1, no key pending and no quit asked for.
void resetEditingState(Editor& ed);
// The clipboard counts as empty again; its cells stay.
void markClipboardEmpty(Editor& ed);

}  // namespace tessaro
