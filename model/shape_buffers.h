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

    CellGrid& grid(int buffer) { return slots[buffer]; }
    const CellGrid& grid(int buffer) const { return slots[buffer]; }
    int16_t& cell(int buffer, int x, int y) { return slots[buffer][x][y]; }
    int16_t cell(int buffer, int x, int y) const { return slots[buffer][x][y]; }
};

struct Clipboard {
    CellGrid cells{};
    bool holdsImage = false;
};

// The active area of a grid: columns 1..cols and rows 1..rows. Cells outside
// it keep their colours, so a grid that shrinks and grows again gets them back.
struct CellArea {
    int cols = 0, rows = 0;
};

// Copies the active area of one grid onto the same cells of another.
void copyArea(const CellGrid& from, CellGrid& to, CellArea area);
// Sets every cell of the active area to colour 0.
void clearArea(CellGrid& grid, CellArea area);

}  // namespace tessaro
