#include "model/shape_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tessaro {
namespace {

// Every cell of the store gets its own colour, 1 to 6561, so a cell that
// moves or is lost shows.
CellGrid numbered(int offset) {
    CellGrid g{};
    for (int x = 0; x < kCellStoreSize; ++x)
        for (int y = 0; y < kCellStoreSize; ++y) g[x][y] = static_cast<int16_t>(offset + x * kCellStoreSize + y + 1);
    return g;
}

bool inside(CellArea a, int x, int y) {
    return x >= 1 && x <= a.cols && y >= 1 && y <= a.rows;
}

TEST(CellGridOperations, CopyAndClearTouchOnlyTheActiveArea) {
    const CellArea areas[] = {{25, 25}, {1, 1}, {80, 80}, {10, 3}, {3, 10}, {0, 0}, {0, 5}};
    for (CellArea a : areas) {
        SCOPED_TRACE(std::to_string(a.cols) + " x " + std::to_string(a.rows));
        const CellGrid from = numbered(0), before = numbered(10000);
        CellGrid copied = before, cleared = before;
        copyArea(from, copied, a);
        clearArea(cleared, a);
        for (int x = 0; x < kCellStoreSize; ++x) {
            for (int y = 0; y < kCellStoreSize; ++y) {
                ASSERT_EQ(copied[x][y], inside(a, x, y) ? from[x][y] : before[x][y]) << x << "," << y;
                ASSERT_EQ(cleared[x][y], inside(a, x, y) ? 0 : before[x][y]) << x << "," << y;
            }
        }
    }
}

// Sizes past the store or below zero never reach outside it: the area stops
// at column and row 80.
TEST(CellGridOperations, SizesOutsideTheStoreAreClipped) {
    const CellGrid from = numbered(0);
    for (CellArea a : {CellArea{200, 90}, CellArea{81, 81}, CellArea{-3, 40}}) {
        CellGrid to = numbered(10000);
        copyArea(from, to, a);
        clearArea(to, a);
        const int cols = std::clamp(a.cols, 0, 80), rows = std::clamp(a.rows, 0, 80);
        EXPECT_EQ(to[0][0], numbered(10000)[0][0]);
        if (cols > 0 && rows > 0) {
            EXPECT_EQ(to[cols][rows], 0);
        }
        EXPECT_EQ(to[80][0], numbered(10000)[80][0]);
    }
}

}  // namespace
}  // namespace tessaro
