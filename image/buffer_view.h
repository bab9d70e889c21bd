#pragma once

namespace tessaro {

struct EditorContext;

// Shows the three buffers and the clipboard at true size, one band each,
// until a key is pressed; then the whole editor is drawn afresh.
void viewBuffers(EditorContext& ed);

// The picture of the view alone, on a cleared screen.
void drawBufferView(EditorContext& ed);

}  // namespace tessaro
