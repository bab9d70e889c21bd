#pragma once

namespace tessaro {

struct EditorContext;

// The buffer the onion skin shows: the one before the current, buffer 3
// before buffer 1.
int onionBuffer(int buffer);

// With the onion skin on, an empty cell (x, y) of the current buffer shows
// the colour of the same cell of the previous buffer as a dot in its
// middle, a small square with black around it that no painted cell looks
// like. Only the grid shows it: the preview, the saves and the buffer view
// hold the cells alone.
void drawOnionDot(EditorContext& ed, int x, int y);
// The colour of the dot cell (x, y) shows, 0 for none.
int onionColourAt(const EditorContext& ed, int x, int y);

}  // namespace tessaro
