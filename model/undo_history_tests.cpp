#include "model/undo_history.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace tessaro {
namespace {

// A grid with a colour in every cell, index-0 row and column included, so
// that a step that writes too much or too little shows.
CellGrid patterned(int seed) {
    CellGrid g{};
    for (int x = 0; x < kCellStoreSize; ++x)
        for (int y = 0; y < kCellStoreSize; ++y) g[x][y] = static_cast<int16_t>((x * 7 + y * 3 + x * y + seed) % 16);
    return g;
}

// The grid after a command that changed one rectangle.
CellGrid withRect(CellGrid g, int left, int top, int right, int bottom, int16_t colour) {
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y) g[x][y] = colour;
    return g;
}

// A whole-grid change, as a command records it.
void change(UndoHistory& h, CellGrid& grid, const CellGrid& after) {
    h.record(grid, after);
    grid = after;
}

// A stroke cell as the main loop paints it: noted only when it changes.
void paint(UndoHistory& h, CellGrid& grid, int x, int y, int16_t colour) {
    if (grid[x][y] != colour) h.noteStrokeCell(grid, x, y);
    grid[x][y] = colour;
}

TEST(UndoHistory, ChangeThatChangesNothingIsNoStep) {
    UndoHistory h;
    CellGrid grid = patterned(1);
    change(h, grid, grid);
    EXPECT_EQ(h.undoSteps(), 0u);
    EXPECT_FALSE(h.undo(grid));
    EXPECT_FALSE(h.redo(grid));
    EXPECT_EQ(grid, patterned(1));
}

TEST(UndoHistory, UndoAndRedoSwapTheChangedCells) {
    struct Case {
        const char* what;
        int left, top, right, bottom;
    };
    const std::vector<Case> cases{
        {"one cell", 5, 9, 5, 9},
        {"a column", 80, 1, 80, 80},
        {"a row", 1, 80, 80, 80},
        {"the whole area", 1, 1, 80, 80},
        {"a corner", 1, 1, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UndoHistory h;
        CellGrid grid = patterned(2);
        const CellGrid after = withRect(grid, c.left, c.top, c.right, c.bottom, 20);
        change(h, grid, after);
        ASSERT_TRUE(h.undo(grid));
        EXPECT_EQ(grid, patterned(2));
        EXPECT_EQ(h.undoSteps(), 0u);
        EXPECT_EQ(h.redoSteps(), 1u);
        ASSERT_TRUE(h.redo(grid));
        EXPECT_EQ(grid, after);
        EXPECT_EQ(h.redoSteps(), 0u);
    }
}

// Only the rectangle around the changes is kept: two cells far apart keep
// their box, one cell keeps one.
TEST(UndoHistory, StepKeepsOnlyTheRectangleOfItsChanges) {
    UndoHistory one, two;
    CellGrid grid = patterned(3);
    CellGrid after = grid;
    after[4][6] = 99;
    one.record(grid, after);
    after[13][26] = 99;
    two.record(grid, after);
    const std::size_t empty = UndoHistory{}.storedBytes();
    const std::size_t oneStep = one.storedBytes() - empty;
    EXPECT_EQ(two.storedBytes() - empty, oneStep + (10 * 21 - 1) * sizeof(int16_t));
}

TEST(UndoHistory, KeepsTheNewestHundredSteps) {
    UndoHistory h;
    CellGrid grid{};
    std::vector<CellGrid> states{grid};
    for (int i = 1; i <= 150; ++i) {
        change(h, grid, withRect(grid, 1 + i % 80, 1, 1 + i % 80, 1, static_cast<int16_t>(i)));
        states.push_back(grid);
    }
    EXPECT_EQ(h.undoSteps(), UndoHistory::kDepth);
    for (int i = 149; i >= 50; --i) {
        ASSERT_TRUE(h.undo(grid));
        ASSERT_EQ(grid, states[static_cast<std::size_t>(i)]) << "undo to state " << i;
    }
    EXPECT_FALSE(h.undo(grid)) << "the oldest steps are gone";
    EXPECT_EQ(grid, states[50]);
    for (int i = 51; i <= 150; ++i) ASSERT_TRUE(h.redo(grid));
    EXPECT_FALSE(h.redo(grid));
    EXPECT_EQ(grid, states[150]);
}

TEST(UndoHistory, NewChangeDropsTheRedoSteps) {
    UndoHistory h;
    CellGrid grid{};
    change(h, grid, withRect(grid, 1, 1, 1, 1, 1));
    change(h, grid, withRect(grid, 2, 2, 2, 2, 2));
    ASSERT_TRUE(h.undo(grid));
    ASSERT_TRUE(h.undo(grid));
    // A stroke is a new change as well as a command's.
    paint(h, grid, 3, 3, 3);
    EXPECT_EQ(h.redoSteps(), 0u);
    EXPECT_FALSE(h.redo(grid));
    ASSERT_TRUE(h.undo(grid));
    EXPECT_EQ(grid, CellGrid{});
    change(h, grid, withRect(grid, 4, 4, 4, 4, 4));
    EXPECT_FALSE(h.redo(grid));
    EXPECT_EQ(h.undoSteps(), 1u);
}

// Cells far apart and back again, a cell painted twice in other colours and
// a cell painted with the colour it has: one step, undone to the grid before
// the stroke and redone to the grid after it.
TEST(UndoHistory, StrokeIsOneStepWhereverItGoes) {
    UndoHistory h;
    CellGrid grid = patterned(4);
    const CellGrid start = grid;
    paint(h, grid, 40, 40, 3);
    paint(h, grid, 41, 40, 3);
    paint(h, grid, 80, 1, 3);
    paint(h, grid, 40, 40, 9);
    paint(h, grid, 1, 80, 3);
    paint(h, grid, 41, 40, grid[41][40]);
    paint(h, grid, 40, 40, 11);
    const CellGrid end = grid;
    EXPECT_EQ(h.undoSteps(), 1u);
    ASSERT_TRUE(h.undo(grid));
    EXPECT_EQ(grid, start);
    ASSERT_TRUE(h.redo(grid));
    EXPECT_EQ(grid, end);
}

TEST(UndoHistory, StrokeEndsAtEndStrokeAndAtEveryOtherStep) {
    UndoHistory h;
    CellGrid grid{};
    paint(h, grid, 1, 1, 5);
    h.endStroke();
    paint(h, grid, 2, 1, 5);
    change(h, grid, withRect(grid, 10, 10, 12, 12, 6));
    paint(h, grid, 3, 1, 5);
    ASSERT_TRUE(h.undo(grid));
    paint(h, grid, 4, 1, 5);
    EXPECT_EQ(h.undoSteps(), 4u);
    const CellGrid a = withRect(CellGrid{}, 1, 1, 1, 1, 5);
    const CellGrid ab = withRect(a, 2, 1, 2, 1, 5);
    const CellGrid abc = withRect(ab, 10, 10, 12, 12, 6);
    for (const CellGrid& expected : {abc, ab, a, CellGrid{}}) {
        ASSERT_TRUE(h.undo(grid));
        EXPECT_EQ(grid, expected);
    }
    EXPECT_FALSE(h.undo(grid));
}

TEST(UndoHistory, BuffersKeepHistoriesOfTheirOwnAndClearEmptiesAll) {
    BufferHistories histories;
    CellGrid one{}, two{};
    change(histories.of(1), one, withRect(one, 1, 1, 1, 1, 1));
    change(histories.of(2), two, withRect(two, 2, 2, 2, 2, 2));
    change(histories.of(2), two, withRect(two, 3, 3, 3, 3, 3));
    EXPECT_EQ(histories.of(1).undoSteps(), 1u);
    EXPECT_EQ(histories.of(2).undoSteps(), 2u);
    EXPECT_EQ(histories.of(3).undoSteps(), 0u);
    ASSERT_TRUE(histories.of(2).undo(two));
    EXPECT_EQ(histories.of(1).redoSteps(), 0u);
    histories.clear();
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(histories.of(b).undoSteps(), 0u) << b;
        EXPECT_EQ(histories.of(b).redoSteps(), 0u) << b;
    }
    EXPECT_FALSE(histories.of(2).redo(two));
    EXPECT_EQ(histories.storedBytes(), BufferHistories{}.storedBytes());
}

// A stroke open at the clear must not grow a step that is gone.
TEST(UndoHistory, ClearEndsTheOpenStroke) {
    UndoHistory h;
    CellGrid grid{};
    paint(h, grid, 1, 1, 5);
    h.clear();
    paint(h, grid, 2, 1, 5);
    ASSERT_TRUE(h.undo(grid));
    EXPECT_EQ(grid, withRect(CellGrid{}, 1, 1, 1, 1, 5));
}

// Full histories of whole-area changes in all three buffers stay within one
// 80 x 80 rectangle of cells for each of the hundred steps a buffer keeps,
// undone or not, and a little bookkeeping.
TEST(UndoHistory, FullHistoriesStayBounded) {
    BufferHistories histories;
    for (int b = 1; b <= 3; ++b) {
        CellGrid grid{};
        for (int i = 1; i <= 130; ++i)
            change(histories.of(b), grid, withRect(grid, 1, 1, 80, 80, static_cast<int16_t>(i)));
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(histories.of(b).undo(grid));
    }
    constexpr std::size_t kStepBytes = 80 * 80 * sizeof(int16_t) + 64;
    EXPECT_LE(histories.storedBytes(), 3 * (UndoHistory::kDepth * kStepBytes + sizeof(UndoHistory)));
    EXPECT_GE(histories.storedBytes(), 3 * UndoHistory::kDepth * 80 * 80 * sizeof(int16_t));
}

// Random strokes, commands, undos and redos against a plain list of whole
// grids: after every operation the grid is the one the list says.
TEST(UndoHistory, AgreesWithAListOfWholeGrids) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        UndoHistory h;
        CellGrid grid = patterned(static_cast<int>(seed));
        std::vector<CellGrid> states{grid};
        std::size_t at = 0;
        bool strokeOpen = false;
        const auto pushState = [&] {
            states.resize(at + 1);
            states.push_back(grid);
            if (states.size() > UndoHistory::kDepth + 1) states.erase(states.begin());
            at = states.size() - 1;
        };
        for (int op = 0; op < 600; ++op) {
            const int kind = pick(0, 9);
            if (kind <= 3) {
                const int x = pick(1, 80), y = pick(1, 80);
                const auto colour = static_cast<int16_t>(pick(0, 3));
                if (grid[x][y] == colour) continue;
                paint(h, grid, x, y, colour);
                if (strokeOpen) {
                    states[at] = grid;
                } else {
                    pushState();
                    strokeOpen = true;
                }
            } else if (kind == 4) {
                h.endStroke();
                strokeOpen = false;
            } else if (kind == 5) {
                const int l = pick(1, 80), t = pick(1, 80);
                const CellGrid after = withRect(grid, l, t, pick(l, 80), pick(t, 80), static_cast<int16_t>(pick(0, 3)));
                const bool changes = after != grid;
                change(h, grid, after);
                strokeOpen = false;
                if (changes) pushState();
            } else if (kind <= 7) {
                ASSERT_EQ(h.undo(grid), at > 0);
                if (at > 0) --at;
                strokeOpen = false;
            } else {
                ASSERT_EQ(h.redo(grid), at + 1 < states.size());
                if (at + 1 < states.size()) ++at;
                strokeOpen = false;
            }
            ASSERT_EQ(grid, states[at]) << "after operation " << op << " of kind " << kind;
            ASSERT_EQ(h.undoSteps(), at);
            ASSERT_EQ(h.redoSteps(), states.size() - 1 - at);
        }
    }
}

}  // namespace
}  // namespace tessaro
