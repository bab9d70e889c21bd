/*
 * Works out how much of the screen a box with centred text will cover and captures it before it is
 * drawn on.
 */
#include "ui/screen_under.h"

#include <algorithm>

#include "device/element_count.h"
#include "device/screen_device.h"
#include "ui/stroke_font.h"

namespace tessaro {

Rect areaUnderBox(const ScreenDevice& screen, const Rect& box, int textY, std::string_view text, int size) {
    const int w = screen.width(), h = screen.height();
    const Rect t = textBounds(centredTextStart(0, w, text, size), textY, text, size);
    // Without text the box alone counts; an empty rectangle's edges must not enter the minimum and
    // maximum below.
    if (t.empty()) return box;
    // The smallest rectangle around both, with inclusive edges clipped to the screen.
    return Rect{std::max(0, std::min(box.x0, t.x0)),
                std::max(0, std::min(box.y0, t.y0)),
                std::min(w - 1, std::max(box.x1, t.x1)),
                std::min(h - 1, std::max(box.y1, t.y1))};
}

GraphicsArray captureArea(ScreenDevice& screen, const Rect& area) {
    GraphicsArray under = GraphicsArray::reserve(elementCount(screen.mode(), area.x0, area.y0, area.x1, area.y1) + 1);
    screen.captureRect(area.x0, area.y0, area.x1, area.y1, under);
    return under;
}

}  // namespace tessaro
