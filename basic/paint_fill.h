#pragma once

#include "device/screen_device.h"

namespace tessaro {

// BASIC's PAINT in one colour from (x, y): a scanline fill bounded by the
// border colour that, as BASIC's does, goes on into no run of the next
// scanline already wholly in the fill colour. Nothing happens when the point
// is off the screen or on the border colour.
void paintSolid(ScreenDevice& screen, int x, int y, int fill, int border);

}  // namespace tessaro
