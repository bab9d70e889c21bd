#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaro {

// A shape as the colour numbers of its grid cells, in the screen mode whose
// palette gives them their colours.
struct ShapeCells {
    int screenMode = 12;  // 7, 8, 9, 12 or 13
    int cols = 0, rows = 0;
    std::vector<uint8_t> cells;  // row by row from the top, cols to a row

    int at(int x, int y) const { return cells[static_cast<std::size_t>(y - 1) * cols + (x - 1)]; }
    bool operator==(const ShapeCells&) const = default;
};

}  // namespace tessaro
