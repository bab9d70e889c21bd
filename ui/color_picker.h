#pragma once

#include <cstdint>

#include "context/draw_target.h"

namespace tessaro {

// Shows every colour of the screen as a grid of swatches (one row of 4 or 16,
// or 16 x 16 in the 256-colour mode) and lets the arrow keys walk over them.
// Enter gives the colour of the selected swatch, which starts at colour 0;
// Esc, or closing the window, gives current back. The screen under the frame
// is put back.
int16_t colorPicker(const DrawTarget& target, int16_t current);

}  // namespace tessaro
