#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "device/span_fill.h"

namespace tessaro {

// An inclusive pixel rectangle; empty when x0 > x1 or y0 > y1.
struct Rect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1 || y0 > y1; }
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    int height() const { return empty() ? 0 : y1 - y0 + 1; }
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    bool operator==(const Rect&) const = default;
};

// The indexed picture of the graphics screen: one byte per pixel holding the
// colour number, plus what changed since a front end last took it.
//
// Changes are kept twice: as one bounding rectangle, and as a map of tiles of
// kTileSize x kTileSize pixels, one byte each. Scattered changes (the title's
// sparks, a cursor in one corner and the status panel in another) have a
// bounding rectangle that covers most of the screen; the tiles let a front end
// send only the few places that really changed.
class Framebuffer {
public:
    static constexpr int kTileShift = 3;
    static constexpr int kTileSize = 1 << kTileShift;

    void reset(int width, int height) {
        width_ = width;
        height_ = height;
        // resize and memset: assign() fills a byte at a time.
        pixels_.resize(static_cast<size_t>(width) * height);
        if (!pixels_.empty()) std::memset(pixels_.data(), 0, pixels_.size());
        tileColumns_ = (width + kTileSize - 1) >> kTileShift;
        tileRows_ = (height + kTileSize - 1) >> kTileShift;
        tiles_.assign(static_cast<size_t>(tileColumns_) * tileRows_, 0);
        dirty_ = Rect{};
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
            touchPixel(x, y);
        }
    }

    // Writes n pixels of row y from x on, which the caller has already
    // clipped, and records the change from the first pixel that differs to the
    // last, so that the bounding rectangle is the one writing each pixel with
    // put() would give.
    void writeSpan(int x, int y, const uint8_t* colours, int n) {
        uint8_t* p = row(y) + x;
        const int first = firstDifference(p, colours, n);
        if (first == n) return;
        const int last = lastDifference(p, colours, n);
        std::memcpy(p + first, colours + first, static_cast<size_t>(last - first + 1));
        touch(x + first, y, x + last, y);
    }

    // Records a change of a span; the part of it off the screen is ignored.
    void touch(int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, width_ - 1);
        y1 = std::min(y1, height_ - 1);
        if (x0 > x1 || y0 > y1) return;
        growDirty(x0, y0, x1, y1);
        const int tx0 = x0 >> kTileShift, tx1 = x1 >> kTileShift;
        for (int ty = y0 >> kTileShift; ty <= y1 >> kTileShift; ++ty)
            fillBytes(tileRow(ty) + tx0, static_cast<size_t>(tx1 - tx0 + 1), 1);
    }
    // touch() of one pixel on the screen, the commonest change of all.
    void touchPixel(int x, int y) {
        growDirty(x, y, x, y);
        tileRow(y >> kTileShift)[x >> kTileShift] = 1;
    }
    void markAllDirty() { touch(0, 0, width_ - 1, height_ - 1); }

    // The bounding rectangle of everything changed.
    const Rect& dirty() const { return dirty_; }
    bool tileDirty(int tx, int ty) const { return tileRow(ty)[tx] != 0; }
    int tileColumns() const { return tileColumns_; }
    int tileRows() const { return tileRows_; }

    // Takes the bounding rectangle and forgets all changes.
    Rect takeDirty() {
        const Rect r = dirty_;
        clearDirty();
        return r;
    }

    // Takes the changes as disjoint rectangles that together cover every
    // changed pixel, and forgets them. The changed tiles of a tile row become
    // one rectangle per run; a run exactly under one of the row above extends
    // it. Every rectangle is cut to the bounding rectangle. When that gives
    // more than mostRegions rectangles, the bounding rectangle alone is given.
    // Nothing changed gives none; out is cleared first.
    void takeDirtyRegions(std::vector<Rect>& out, std::size_t mostRegions) {
        out.clear();
        if (dirty_.empty()) return;
        const Rect bound = dirty_;
        // Indices in out of the runs of the tile row above, left to right.
        std::vector<std::size_t>& above = runsAbove_;
        std::vector<std::size_t>& current = runsCurrent_;
        above.clear();
        const int ty0 = bound.y0 >> kTileShift, ty1 = bound.y1 >> kTileShift;
        const int tx0 = bound.x0 >> kTileShift, tx1 = bound.x1 >> kTileShift;
        for (int ty = ty0; ty <= ty1; ++ty) {
            const uint8_t* tiles = tileRow(ty);
            const int top = std::max(ty << kTileShift, bound.y0);
            const int bottom = std::min(((ty + 1) << kTileShift) - 1, bound.y1);
            current.clear();
            std::size_t a = 0;
            for (int tx = tx0; tx <= tx1; ++tx) {
                if (!tiles[tx]) continue;
                const int runStart = tx;
                while (tx < tx1 && tiles[tx + 1]) ++tx;
                const int left = std::max(runStart << kTileShift, bound.x0);
                const int right = std::min(((tx + 1) << kTileShift) - 1, bound.x1);
                while (a < above.size() && out[above[a]].x0 < left) ++a;
                if (a < above.size() && out[above[a]].x0 == left && out[above[a]].x1 == right) {
                    out[above[a]].y1 = bottom;
                    current.push_back(above[a]);
                } else {
                    if (out.size() >= mostRegions) {
                        out.assign(1, bound);
                        clearDirty();
                        return;
                    }
                    out.push_back({left, top, right, bottom});
                    current.push_back(out.size() - 1);
                }
            }
            std::swap(above, current);
        }
        clearDirty();
    }

private:
    // The bounding rectangle of the changes grows to take in an on-screen one.
    void growDirty(int x0, int y0, int x1, int y1) {
        if (dirty_.empty()) {
            dirty_ = {x0, y0, x1, y1};
            return;
        }
        dirty_.x0 = std::min(dirty_.x0, x0);
        dirty_.y0 = std::min(dirty_.y0, y0);
        dirty_.x1 = std::max(dirty_.x1, x1);
        dirty_.y1 = std::max(dirty_.y1, y1);
    }
    // The index of the first of n bytes where a and b differ, n when none does.
    static int firstDifference(const uint8_t* a, const uint8_t* b, int n) {
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t u, v;
            std::memcpy(&u, a + i, 8);
            std::memcpy(&v, b + i, 8);
            if (u != v) break;
        }
        while (i < n && a[i] == b[i]) ++i;
        return i;
    }
    // The index of the last of n bytes where a and b differ; one must.
    static int lastDifference(const uint8_t* a, const uint8_t* b, int n) {
        int i = n;
        for (; i >= 8; i -= 8) {
            uint64_t u, v;
            std::memcpy(&u, a + i - 8, 8);
            std::memcpy(&v, b + i - 8, 8);
            if (u != v) break;
        }
        do --i;
        while (a[i] == b[i]);
        return i;
    }

    uint8_t* tileRow(int ty) { return tiles_.data() + static_cast<size_t>(ty) * tileColumns_; }
    const uint8_t* tileRow(int ty) const { return tiles_.data() + static_cast<size_t>(ty) * tileColumns_; }

    void clearDirty() {
        if (!dirty_.empty()) {
            const int tx0 = dirty_.x0 >> kTileShift, tx1 = dirty_.x1 >> kTileShift;
            for (int ty = dirty_.y0 >> kTileShift; ty <= dirty_.y1 >> kTileShift; ++ty) {
                uint8_t* tiles = tileRow(ty);
                std::fill(tiles + tx0, tiles + tx1 + 1, uint8_t{0});
            }
        }
        dirty_ = Rect{};
    }

    int width_ = 0;
    int height_ = 0;
    int tileColumns_ = 0;
    int tileRows_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> tiles_;
    Rect dirty_;
    // Scratch of takeDirtyRegions, kept to spare an allocation per frame.
    std::vector<std::size_t> runsAbove_;
    std::vector<std::size_t> runsCurrent_;
};

}  // namespace tessaro
