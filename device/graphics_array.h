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

}  // namespace tessaro
