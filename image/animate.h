#pragma once

namespace tessaro {

struct EditorContext;

// Captures the preview once and moves it over a black stage in steps of
// 3 pixels with the arrow keys until Enter or Esc; then the whole editor is
// drawn afresh. Reads the screen only: no cell changes.
void animateImage(EditorContext& ed);

}  // namespace tessaro
