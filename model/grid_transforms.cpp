/*
 * Rolls and mirrors the active area of a grid in place. Each operation first clips the area, then
 * moves the cells of one column as a block, since a column's rows lie next to each other in
 * memory. Row 0 and column 0 are left alone.
 */
#include "model/grid_transforms.h"

#include <algorithm>

namespace tessaro {

namespace {

// Negative sizes become 0 and sizes past the store become 80, the last valid index.
CellArea clipped(CellArea area) {
    return {std::clamp(area.cols, 0, kCellStoreSize - 1), std::clamp(area.rows, 0, kCellStoreSize - 1)};
}

}  // namespace

// n passes of a shift by one bring every cell n places on, modulo the width,
// so the whole roll is one rotation of the columns.
void rollRight(CellGrid& grid, CellArea area, int n) {
    area = clipped(area);
    if (n < 1 || area.cols == 0 || area.rows == 0) return;
    const int shift = n % area.cols;
    if (shift == 0) return;
    CellGrid copy;
    for (int x = 1; x <= area.cols; ++x) std::copy_n(&grid[x][1], area.rows, &copy[x][1]);
    for (int x = 1; x <= area.cols; ++x) {
        // Adding area.cols keeps the remainder from going negative: with 5 columns and shift 2,
        // column 1 takes column 4.
        const int from = (x - 1 - shift + area.cols) % area.cols + 1;
        std::copy_n(&copy[from][1], area.rows, &grid[x][1]);
    }
}

void rollDown(CellGrid& grid, CellArea area, int n) {
    area = clipped(area);
    if (n < 1 || area.cols == 0 || area.rows == 0) return;
    const int shift = n % area.rows;
    if (shift == 0) return;
    for (int x = 1; x <= area.cols; ++x) {
        int16_t* column = &grid[x][1];
        std::rotate(column, column + (area.rows - shift), column + area.rows);
    }
}

void mirrorColumns(CellGrid& grid, CellArea area) {
    area = clipped(area);
    // The middle column of an odd width stays where it is.
    for (int x = 1, mirror = area.cols; x < mirror; ++x, --mirror)
        std::swap_ranges(&grid[x][1], &grid[x][1] + area.rows, &grid[mirror][1]);
}

void mirrorRows(CellGrid& grid, CellArea area) {
    area = clipped(area);
    for (int x = 1; x <= area.cols; ++x) std::reverse(&grid[x][1], &grid[x][1] + area.rows);
}

}  // namespace tessaro
