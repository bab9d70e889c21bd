#pragma once

namespace tessaro {

struct Editor;

// Shows the three buffers and the clipboard at true size, one band each,
// until a key is pressed; then the whole editor is drawn afresh.
void viewBuffers(Editor& ed);

// The picture of the view alone, on a cleared screen.
void drawBufferView(Editor& ed);

}  // namespace tessaro
