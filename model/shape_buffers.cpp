#include "model/shape_buffers.h"

#include <algorithm>

namespace tessaro {

namespace {

// The area clipped to the store, so that no size can reach past it.
CellArea clipped(CellArea area) {
    return {std::clamp(area.cols, 0, kCellStoreSize - 1), std::clamp(area.rows, 0, kCellStoreSize - 1)};
}

}  // namespace

void copyArea(const CellGrid& from, CellGrid& to, CellArea area) {
    area = clipped(area);
    for (int x = 1; x <= area.cols; ++x) std::copy_n(&from[x][1], area.rows, &to[x][1]);
}

void clearArea(CellGrid& grid, CellArea area) {
    area = clipped(area);
    for (int x = 1; x <= area.cols; ++x) std::fill_n(&grid[x][1], area.rows, int16_t{0});
}

}  // namespace tessaro
