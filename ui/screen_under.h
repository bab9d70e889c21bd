#pragma once

#include <string_view>

#include "device/framebuffer.h"
#include "device/graphics_array.h"

namespace tessaro {

class ScreenDevice;

// The part of the screen a box saves before it draws: the box itself and,
// when its text centred on the screen width at textY overhangs it, the
// overhang too (within the screen), so that closing the box gives back every
// pixel it changed.
Rect areaUnderBox(const ScreenDevice& screen, const Rect& box, int textY, std::string_view text, int size);

// Captures an area into an array of the size the editor reserves for it;
// running out of memory is error 7.
GraphicsArray captureArea(ScreenDevice& screen, const Rect& area);

}  // namespace tessaro
