#pragma once

#include <cstdint>

namespace tessaro {

class ScreenDevice;

// BASIC's LINE between pixels: each end first brought to within one pixel
// outside the screen, then drawn from the upper end down (Bresenham, the
// error starting at half the long side), the pixels where the style's bit
// is set, its bits taken from the top one on and over again.
void drawStyledLine(ScreenDevice& screen, int x0, int y0, int x1, int y1, int colour, uint16_t style = 0xFFFF);

// LINE ... ,B: the bottom side, the top, then the right and the left from
// the bottom up, one style running on round them.
void drawStyledBox(ScreenDevice& screen, int x0, int y0, int x1, int y1, int colour, uint16_t style = 0xFFFF);

}  // namespace tessaro
