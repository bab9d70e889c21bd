#include <vector>

#include "device/nearest.h"
#include "device/screen_device.h"

namespace tessaro {

// Fills outward from the seed until the border colour, span by span. Pixels
// already reached are remembered, so a paint colour equal to the colour inside
// the region still ends.
void ScreenDevice::floodFill(double x, double y, int paint, int border) {
    const int sx = nearest(x), sy = nearest(y);
    const uint8_t p = mask(paint), b = mask(border);
    if (!screen_.contains(sx, sy) || screen_.at(sx, sy) == b) return;
    const int w = screen_.width(), h = screen_.height();
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    auto open = [&](int px, int py) { return !seen[static_cast<size_t>(py) * w + px] && screen_.at(px, py) != b; };
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        if (!open(px, py)) continue;
        int left = px, right = px;
        while (left > 0 && open(left - 1, py)) --left;
        while (right < w - 1 && open(right + 1, py)) ++right;
        for (int i = left; i <= right; ++i) {
            seen[static_cast<size_t>(py) * w + i] = 1;
            screen_.put(i, py, p);
        }
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h) continue;
            for (int i = left; i <= right; ++i) {
                if (open(i, ny) && (i == left || !open(i - 1, ny))) stack.emplace_back(i, ny);
            }
        }
    }
}

}  // namespace tessaro
