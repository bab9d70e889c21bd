#include "model/grid_transforms.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro {
namespace {

// Every cell of the store, the unused row and column 0 included, gets its own
// colour, so a cell that moves where it should not, or is lost, shows.
CellGrid numbered() {
    CellGrid g{};
    for (int x = 0; x < kCellStoreSize; ++x)
        for (int y = 0; y < kCellStoreSize; ++y) g[x][y] = static_cast<int16_t>(x * kCellStoreSize + y + 1);
    return g;
}

// One pass as the editor has always made it: remember the last column, move
// every other one right by one, put the remembered one in column 1.
void shiftRightOnce(CellGrid& g, CellArea a) {
    for (int y = 1; y <= a.rows; ++y) {
        const int16_t last = g[a.cols][y];
        for (int x = a.cols; x >= 2; --x) g[x][y] = g[x - 1][y];
        g[1][y] = last;
    }
}

void shiftDownOnce(CellGrid& g, CellArea a) {
    for (int x = 1; x <= a.cols; ++x) {
        const int16_t last = g[x][a.rows];
        for (int y = a.rows; y >= 2; --y) g[x][y] = g[x][y - 1];
        g[x][1] = last;
    }
}

::testing::AssertionResult sameGrid(const CellGrid& actual, const CellGrid& expected) {
    for (int x = 0; x < kCellStoreSize; ++x)
        for (int y = 0; y < kCellStoreSize; ++y)
            if (actual[x][y] != expected[x][y])
                return ::testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") is " << actual[x][y] << " instead of " << expected[x][y];
    return ::testing::AssertionSuccess();
}

// The roll that a step of two digits can ask for, at most 99, against as
// many single passes, and each mirror against its definition and against
// itself, on every grid the editor can have. The parameter is the number of
// columns; each run goes through every number of rows.
class GridTransformsOnEverySize : public ::testing::TestWithParam<int> {};

TEST_P(GridTransformsOnEverySize, RollByNIsNRollsByOneAndMirrorsUndoThemselves) {
    const int cols = GetParam();
    const CellGrid original = numbered();
    for (int rows = 10; rows <= 80; ++rows) {
        const CellArea a{cols, rows};
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        CellGrid right = original, down = original;
        for (int n = 1; n <= 99; ++n) {
            shiftRightOnce(right, a);
            shiftDownOnce(down, a);
            CellGrid rolled = original;
            rollRight(rolled, a, n);
            ASSERT_TRUE(sameGrid(rolled, right)) << "right by " << n;
            rolled = original;
            rollDown(rolled, a, n);
            ASSERT_TRUE(sameGrid(rolled, down)) << "down by " << n;
        }

        CellGrid flippedX = original, flippedY = original;
        mirrorColumns(flippedX, a);
        mirrorRows(flippedY, a);
        CellGrid expectedX = original, expectedY = original;
        for (int x = 1; x <= cols; ++x) {
            for (int y = 1; y <= rows; ++y) {
                expectedX[x][y] = original[cols - x + 1][y];
                expectedY[x][y] = original[x][rows - y + 1];
            }
        }
        ASSERT_TRUE(sameGrid(flippedX, expectedX)) << "mirrored columns";
        ASSERT_TRUE(sameGrid(flippedY, expectedY)) << "mirrored rows";
        mirrorColumns(flippedX, a);
        mirrorRows(flippedY, a);
        ASSERT_TRUE(sameGrid(flippedX, original)) << "columns mirrored twice";
        ASSERT_TRUE(sameGrid(flippedY, original)) << "rows mirrored twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Columns10To80, GridTransformsOnEverySize, ::testing::Range(10, 81),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param); });

TEST(GridTransforms, CountsBelowOneAndAreasPastTheStore) {
    const CellGrid original = numbered();
    for (int n : {0, -1, -80}) {
        CellGrid g = original;
        rollRight(g, {25, 25}, n);
        rollDown(g, {25, 25}, n);
        EXPECT_TRUE(sameGrid(g, original)) << "count " << n;
    }
    // An area larger than the store is cut to columns and rows 1 to 80.
    CellGrid big = original, cut = original;
    rollRight(big, {200, 90}, 7);
    rollRight(cut, {80, 80}, 7);
    EXPECT_TRUE(sameGrid(big, cut));
    mirrorRows(big, {-5, 300});
    EXPECT_TRUE(sameGrid(big, cut)) << "no columns, nothing to mirror";
}

}  // namespace
}  // namespace tessaro
