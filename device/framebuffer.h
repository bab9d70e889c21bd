#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tessaro {

// An inclusive pixel rectangle; empty when x0 > x1 or y0 > y1.
struct Rect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1 || y0 > y1; }
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    int height() const { return empty() ? 0 : y1 - y0 + 1; }
    bool operator==(const Rect&) const = default;
};

// The indexed picture of the graphics screen: one byte per pixel holding the
// colour number, plus the rectangle changed since a front end last took it.
class Framebuffer {
public:
    void reset(int width, int height) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<size_t>(width) * height, 0);
        markAllDirty();
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const uint8_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
    uint8_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }

    // Writes one pixel that the caller has already clipped.
    void put(int x, int y, uint8_t colour) {
        uint8_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
        if (p != colour) {
            p = colour;
            touch(x, y, x, y);
        }
    }

    // Widens the changed rectangle by an already clipped span.
    void touch(int x0, int y0, int x1, int y1) {
        if (dirty_.empty()) {
            dirty_ = {x0, y0, x1, y1};
            return;
        }
        dirty_.x0 = std::min(dirty_.x0, x0);
        dirty_.y0 = std::min(dirty_.y0, y0);
        dirty_.x1 = std::max(dirty_.x1, x1);
        dirty_.y1 = std::max(dirty_.y1, y1);
    }
    void markAllDirty() { dirty_ = {0, 0, width_ - 1, height_ - 1}; }
    const Rect& dirty() const { return dirty_; }
    Rect takeDirty() {
        Rect r = dirty_;
        dirty_ = Rect{};
        return r;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    Rect dirty_;
};

}  // namespace tessaro
