#pragma once

#include <array>
#include <cstdint>

namespace tessaro {

inline constexpr int kCellStoreSize = 81;  // columns and rows 0..80

// One grid of 16-bit colour cells, indexed [column][row] from 0 to 80; the
// editor uses columns and rows 1 to the grid size.
using CellGrid = std::array<std::array<int16_t, kCellStoreSize>, kCellStoreSize>;

// Slots 0 to 3, of which buffers 1 to 3 are used.
struct ShapeBuffers {
    std::array<CellGrid, 4> slots{};

    int16_t& cell(int buffer, int x, int y) { return slots[buffer][x][y]; }
    int16_t cell(int buffer, int x, int y) const { return slots[buffer][x][y]; }
};

struct Clipboard {
    CellGrid cells{};
    bool holdsImage = false;
};

}  // namespace tessaro
