/*
 * Scales parts of a framebuffer of colour numbers into 32-bit window memory. convertFrame clips
 * the part to the screen, finds through coveringSpan which window columns and rows show it, then
 * fills them row by row; convertRegions repeats that for a list. The spans are the exact inverse
 * of the floor mapping the pixels are read with, so neighbouring parts leave no gap and no
 * overlap.
 */
#include "device/sdl/frame_convert.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tessaro {

namespace {

// The first window offset t (from the box's edge) with floor(t * src / dst) >= s.
int64_t firstOffsetShowing(int64_t s, int64_t src, int64_t dst) {
    // The quotient rounded up: 640 columns in a box of 1000 give s = 1 the offset (1000 + 639) /
    // 640 = 2, as offset 1 still shows column 0.
    return (s * dst + src - 1) / src;
}

struct Span {
    int first, last;
};

// Window coordinates showing framebuffer coordinates s0..s1, clipped to 0..limit-1.
Span coveringSpan(int s0, int s1, int src, int boxStart, int boxSize, int limit) {
    const int64_t first = boxStart + firstOffsetShowing(s0, src, boxSize);
    // The span ends just before the next source pixel begins. In a shrunk picture a pixel can
    // vanish: 640 in 300 starts columns 1 and 2 both at offset 1, so column 1 gets last 0 below
    // first 1.
    const int64_t last = boxStart + firstOffsetShowing(static_cast<int64_t>(s1) + 1, src, boxSize) - 1;
    return {static_cast<int>(std::max<int64_t>(first, 0)), static_cast<int>(std::min<int64_t>(last, limit - 1))};
}

uint32_t* targetRow(const PixelTarget& target, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(target.pixels) +
                                       static_cast<std::ptrdiff_t>(y) * target.pitch);
}

// One window row from one framebuffer row, stepping the source column with an
// error term instead of a division per pixel.
void convertRow(const uint8_t* source, const PixelLookup& lookup, uint32_t* out, int count, int64_t firstOffset,
                int srcWidth, int boxWidth) {
    if (srcWidth == boxWidth) {
        source += firstOffset;
        for (int i = 0; i < count; ++i) out[i] = lookup[source[i]];
        return;
    }
    // sx * boxWidth + error stays equal to offset * srcWidth, with error below boxWidth. Shrinking
    // needs the inner loop: 640 into 300 moves two or three columns at a time.
    const int64_t scaled = firstOffset * srcWidth;
    int sx = static_cast<int>(scaled / boxWidth);
    int error = static_cast<int>(scaled % boxWidth);
    for (int i = 0; i < count; ++i) {
        out[i] = lookup[source[sx]];
        error += srcWidth;
        while (error >= boxWidth) {
            error -= boxWidth;
            ++sx;
        }
    }
}

}  // namespace

Rect convertFrame(const Framebuffer& screen, Rect source, const PixelLookup& lookup, const PixelTarget& target,
                  const PictureBox& box) {
    const int srcW = screen.width(), srcH = screen.height();
    if (srcW <= 0 || srcH <= 0 || box.width <= 0 || box.height <= 0 || target.width <= 0 || target.height <= 0)
        return {};
    source.x0 = std::max(source.x0, 0);
    source.y0 = std::max(source.y0, 0);
    source.x1 = std::min(source.x1, srcW - 1);
    source.y1 = std::min(source.y1, srcH - 1);
    if (source.empty()) return {};

    const Span cols = coveringSpan(source.x0, source.x1, srcW, box.x, box.width, target.width);
    const Span rows = coveringSpan(source.y0, source.y1, srcH, box.y, box.height, target.height);
    if (cols.first > cols.last || rows.first > rows.last) return {};

    const int count = cols.last - cols.first + 1;
    // Not 0 when the box begins left of the window: at box.x -50, column 0 is offset 50.
    const int64_t firstOffset = cols.first - box.x;
    int previousSy = -1;
    uint32_t* previousOut = nullptr;
    for (int y = rows.first; y <= rows.last; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y - box.y) * srcH / box.height);
        uint32_t* out = targetRow(target, y) + cols.first;
        // Scaled up, neighbouring window rows often show the same source row, and copying saves
        // the lookups.
        if (sy == previousSy) {
            std::memcpy(out, previousOut, static_cast<std::size_t>(count) * sizeof(uint32_t));
        } else {
            convertRow(screen.row(sy), lookup, out, count, firstOffset, srcW, box.width);
        }
        previousSy = sy;
        previousOut = out;
    }
    return {cols.first, rows.first, cols.last, rows.last};
}

void convertRegions(const Framebuffer& screen, const std::vector<Rect>& regions, const PixelLookup& lookup,
                    const PixelTarget& target, const PictureBox& box, std::vector<Rect>& written) {
    written.clear();
    for (const Rect& region : regions) {
        const Rect w = convertFrame(screen, region, lookup, target, box);
        if (!w.empty()) written.push_back(w);
    }
}

}  // namespace tessaro
