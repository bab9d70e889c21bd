/*
 * Draws lines and box outlines one pixel at a time, a 16-bit style choosing which positions are
 * written. Both entry points first pull their ends to at most one pixel off the screen, which also
 * bounds the loops. A line steps along its longer side with an integer error, while a box chains
 * four straight runs, each handing the next its place in the style.
 */
#include "device/styled_line.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "device/screen_device.h"

namespace tessaro {

namespace {

void cutOff(const ScreenDevice& screen, int& x, int& y) {
    x = std::clamp(x, -1, screen.width());
    y = std::clamp(y, -1, screen.height());
}

// A horizontal or vertical run from p0 to p1; gives the style's next bit.
uint16_t straight(ScreenDevice& screen, int x0, int y0, int x1, int y1, int colour, uint16_t style, uint16_t mask) {
    const bool vertical = x0 == x1;
    const int p0 = vertical ? y0 : x0, p1 = vertical ? y1 : x1, q = vertical ? x0 : y0;
    const int sp = p1 > p0 ? 1 : -1;
    for (int p = p0;; p += sp) {
        if (style & mask) {
            if (vertical) screen.setPixelAt(q, p, colour);
            else screen.setPixelAt(p, q, colour);
        }
        // A skipped pixel uses up a style bit too; after bit 0 the mask is 0 and starts again at
        // the top, so the pattern repeats every 16 pixels.
        mask = static_cast<uint16_t>(mask >> 1);
        if (mask == 0) mask = 0x8000;
        if (p == p1) break;
    }
    return mask;
}

}  // namespace

void drawStyledLine(ScreenDevice& screen, int x0, int y0, int x1, int y1, int colour, uint16_t style) {
    cutOff(screen, x0, y0);
    cutOff(screen, x1, y1);
    // Level lines are swapped as well, so they run from the second end to the first, which decides
    // where the style's top bit falls.
    if (y1 <= y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const bool steep = dy > dx;
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
        std::swap(dx, dy);
    }
    const int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    uint16_t mask = 0x8000;
    // From (0,0) to (4,2) the error starts at 2 and y for x = 0 to 4 is 0, 0, 1, 1, 2.
    int error = dx / 2;
    int y = y0;
    for (int x = x0;; x += sx) {
        if (style & mask) {
            if (steep) screen.setPixelAt(y, x, colour);
            else screen.setPixelAt(x, y, colour);
        }
        mask = static_cast<uint16_t>(mask >> 1);
        if (mask == 0) mask = 0x8000;
        error -= dy;
        if (error < 0) {
            y += sy;
            error += dx;
        }
        if (x == x1) break;
    }
}

void drawStyledBox(ScreenDevice& screen, int x0, int y0, int x1, int y1, int colour, uint16_t style) {
    cutOff(screen, x0, y0);
    cutOff(screen, x1, y1);
    uint16_t mask = 0x8000;
    mask = straight(screen, x1, y1, x0, y1, colour, style, mask);
    mask = straight(screen, x1, y0, x0, y0, colour, style, mask);
    if (y0 < y1) std::swap(y0, y1);
    mask = straight(screen, x1, y1, x1, y0, colour, style, mask);
    straight(screen, x0, y1, x0, y0, colour, style, mask);
}

}  // namespace tessaro
