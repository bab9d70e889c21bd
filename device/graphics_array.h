#pragma once

#include <cstdint>
#include <vector>

namespace tessaro {

// A captured screen rectangle as 16-bit elements: the width in bits of one
// plane row, the height, then the plane rows packed byte by byte, low byte of
// each element first.
struct GraphicsArray {
    std::vector<int16_t> elements;

    // An array of n zero elements; running out of memory is error 7.
    static GraphicsArray reserve(int n);
};

// How many elements past element 0 to reserve before capturing the rectangle
// (x1, y1)-(x2, y2) in the given screen mode; the caller reserves N + 1. The
// rule over-reserves for every rectangle the editor captures.
int elementCount(int screenMode, double x1, double y1, double x2, double y2);

}  // namespace tessaro
