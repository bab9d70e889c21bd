#pragma once

#include <cstdint>
#include <vector>

#include "device/screen_device.h"

namespace tessaro::testing {

// Every pixel of the screen, row by row.
inline std::vector<uint8_t> screenPixels(const ScreenDevice& screen) {
    const Framebuffer& fb = screen.framebuffer();
    std::vector<uint8_t> v;
    for (int y = 0; y < fb.height(); ++y) v.insert(v.end(), fb.row(y), fb.row(y) + fb.width());
    return v;
}

// Covers the screen with a varied pattern of every colour of its mode, so
// that a restored area shows any pixel put back wrong.
inline void fillPattern(ScreenDevice& screen) {
    const int colours = screen.facts().colours;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.setPixel(x, y, (x * 7 + y * 13 + x * y) % colours);
}

}  // namespace tessaro::testing
