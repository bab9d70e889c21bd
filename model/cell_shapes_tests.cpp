/*
 * Checks the line, rectangle, ellipse, fill and replace functions by properties that must hold
 * over many sizes and by a few small literal pictures. Lists of cells become ordered sets through
 * setOf, so comparisons ignore the order in which cells were produced; picture renders such a set
 * as text and connected searches it for gaps. The fill and replace tests use gridOf and rowsOf
 * instead, which turn rows of digits into a grid and back. The tests share constant data only, so
 * they can run in any order.
 */
#include "model/cell_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tessaro {
namespace {

using Cells = std::set<std::pair<int, int>>;

// Duplicates collapse here, so sizes taken from the result count distinct cells. The pairs sort by
// x, then y.
Cells setOf(const std::vector<CellPoint>& cells) {
    Cells s;
    for (const CellPoint c : cells) s.insert({c.x, c.y});
    return s;
}

// The cells as rows of '#' and '.', over the columns and rows 1 to cols, rows.
std::string picture(const Cells& cells, int cols, int rows) {
    std::string out;
    for (int y = 1; y <= rows; ++y) {
        for (int x = 1; x <= cols; ++x) out += cells.count({x, y}) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// Whether every cell of the set can be reached from every other through
// cells of the set, stepping to the 4 (sides) or 8 (and corners) neighbours.
bool connected(const Cells& cells, bool corners) {
    // An empty set counts as connected, and returning here keeps begin() from being dereferenced
    // on it.
    if (cells.empty()) return true;
    // Steps work in both directions, so a search from one cell settles the question for every
    // pair.
    Cells seen{*cells.begin()};
    std::vector<std::pair<int, int>> todo{*cells.begin()};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                // Skips the cell itself and, without corners, the four diagonals, where both
                // offsets are nonzero.
                if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0)) continue;
                const std::pair n{x + dx, y + dy};
                if (cells.count(n) && seen.insert(n).second) todo.push_back(n);
            }
        }
    }
    // seen holds only cells of the set, so equal sizes mean that all were reached.
    return seen.size() == cells.size();
}

// ---- lines ----

// All eight octants, both sides of each diagonal, the axes, and length 1.
TEST(LineCells, EveryOctantGoesFromEndToEndWithoutGapsOnTheNearestCells) {
    const CellPoint from{40, 40};
    const std::vector<CellPoint> ends{{40, 40}, {41, 40}, {79, 47}, {73, 79}, {40, 79}, {35, 79}, {1, 70},
                                      {1, 40},  {1, 12},  {33, 1},  {40, 1},  {47, 1},  {80, 3},  {80, 40},
                                      {80, 80}, {1, 1},   {1, 80},  {80, 1},  {42, 41}, {39, 38}};
    for (const CellPoint to : ends) {
        SCOPED_TRACE(std::to_string(to.x) + "," + std::to_string(to.y));
        const std::vector<CellPoint> cells = lineCells(from, to);
        const int dx = to.x - from.x, dy = to.y - from.y;
        // A line advances one cell a step along its longer axis: to (79, 47) the offsets are 39
        // and 7, which makes 40 cells.
        const int n = std::max(std::abs(dx), std::abs(dy));
        // A fatal check, because front() and back() below need a list that is not empty.
        ASSERT_EQ(cells.size(), static_cast<size_t>(n + 1));
        EXPECT_EQ(cells.front(), from);
        EXPECT_EQ(cells.back(), to);
        for (size_t i = 1; i < cells.size(); ++i) {
            const int sx = cells[i].x - cells[i - 1].x, sy = cells[i].y - cells[i - 1].y;
            // Exactly 1 rules out both a repeated cell, which would give 0, and a jump, which
            // would give 2 or more.
            EXPECT_EQ(std::max(std::abs(sx), std::abs(sy)), 1) << "a step of line " << i;
        }
        // Each cell lies within half a cell of the true line, along the
        // minor axis: what Bresenham's choice of the nearer cell gives.
        for (const CellPoint c : cells) {
            if (std::abs(dx) >= std::abs(dy)) {
                // dx is 0 in this branch only when dy is 0 too, the line of one cell; the divisor
                // 1 then makes ideal equal from.y.
                const double ideal = from.y + static_cast<double>(dy) * (c.x - from.x) / (dx == 0 ? 1 : dx);
                // The limit is inclusive because of ties: on the line to (42, 41) the true y at
                // column 41 is 40.5, and row 40 or 41 is equally near.
                EXPECT_LE(std::abs(c.y - ideal), 0.5) << c.x << "," << c.y;
            } else {
                // Here dy is longer than dx, so it cannot be 0.
                const double ideal = from.x + static_cast<double>(dx) * (c.y - from.y) / dy;
                EXPECT_LE(std::abs(c.x - ideal), 0.5) << c.x << "," << c.y;
            }
        }
    }
}

TEST(LineCells, AShallowLineAsDrawn) {
    // The true y is 1 + (x - 1) / 3, which rounds to 1, 1, 2, 2, 2, 3, 3 over the seven columns.
    // No column is a tie, so the reversed line below must give the same picture.
    EXPECT_EQ(picture(setOf(lineCells({1, 1}, {7, 3})), 7, 3),
              "##.....\n"
              "..###..\n"
              ".....##\n");
    EXPECT_EQ(picture(setOf(lineCells({7, 3}, {1, 1})), 7, 3),
              "##.....\n"
              "..###..\n"
              ".....##\n");
}

// ---- rectangles and ellipses ----

struct Corners {
    CellPoint a, b;
};

// The four ways a mark and a cursor can hold two opposite corners.
std::vector<Corners> orientations(int left, int top, int right, int bottom) {
    // The top-left to bottom-right pair stays first: the ellipse test takes front() as its
    // reference.
    return {{{left, top}, {right, bottom}},
            {{right, bottom}, {left, top}},
            {{right, top}, {left, bottom}},
            {{left, bottom}, {right, top}}};
}

// 1-wide, 1-high, 1 by 1, small, odd and even, thin and the largest.
const std::vector<std::pair<int, int>> kSides{{1, 1},  {1, 7},  {9, 1},  {2, 2},   {3, 3},   {4, 4},   {2, 9},
                                              {9, 2},  {5, 3},  {6, 4},  {7, 7},   {8, 8},   {25, 25}, {80, 3},
                                              {3, 80}, {80, 2}, {2, 80}, {79, 80}, {80, 79}, {80, 80}};

TEST(RectangleCells, BorderOrWholeInEveryOrientation) {
    for (const auto& [w, h] : kSides) {
        for (const Corners& c : orientations(1, 1, w, h)) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            const Cells border = setOf(rectangleCells(c.a, c.b, false));
            const Cells whole = setOf(rectangleCells(c.a, c.b, true));
            EXPECT_EQ(whole.size(), static_cast<size_t>(w * h));
            // The interior loses one cell at each side: 5x3 leaves 3 * 1 = 3, so 12 on the border.
            // Without the floor at 0, 1x1 would give -1 * -1 = 1 and an expected border of no
            // cells.
            const size_t inner = static_cast<size_t>(std::max(w - 2, 0) * std::max(h - 2, 0));
            EXPECT_EQ(border.size(), whole.size() - inner);
            // The count alone would also hold if a border cell had moved inward, so each one must
            // lie on an edge as well.
            for (const auto& [x, y] : border) EXPECT_TRUE(x == 1 || x == w || y == 1 || y == h);
        }
    }
    EXPECT_EQ(picture(setOf(rectangleCells({4, 3}, {1, 1}, false)), 4, 3), "####\n#..#\n####\n");
}

Cells mirroredBoth(const Cells& cells, int left, int top, int right, int bottom, bool across, bool down) {
    Cells out;
    // Reflection about the middle of the span: between 78 and 80, column 78 becomes 80 and 79
    // stays. With both flags false the set comes back unchanged.
    for (const auto& [x, y] : cells) out.insert({across ? left + right - x : x, down ? top + bottom - y : y});
    return out;
}

TEST(EllipseCells, InscribedSymmetricAndWithoutGapsInEveryOrientation) {
    for (const auto& [w, h] : kSides) {
        // The rectangle is pushed against column 80, so 7 wide spans columns 74 to 80; a shape
        // computed as if it began at column 1 would fail.
        const int left = 81 - w, top = 1, right = 80, bottom = h;
        const Corners first = orientations(left, top, right, bottom).front();
        const Cells outline = setOf(ellipseCells(first.a, first.b, false));
        const Cells filled = setOf(ellipseCells(first.a, first.b, true));
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + "\n" + picture(filled, 80, h));
        for (const Corners& c : orientations(left, top, right, bottom)) {
            EXPECT_EQ(setOf(ellipseCells(c.a, c.b, false)), outline);
            EXPECT_EQ(setOf(ellipseCells(c.a, c.b, true)), filled);
        }
        // Within the rectangle, touching each of its sides.
        int minX = 99, maxX = 0, minY = 99, maxY = 0;
        // The minima start above 80 and the maxima at 0, so an outline without cells fails the
        // four checks below.
        for (const auto& [x, y] : outline) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_EQ(minX, left);
        EXPECT_EQ(maxX, right);
        EXPECT_EQ(minY, top);
        EXPECT_EQ(maxY, bottom);
        for (const bool across : {false, true}) {
            for (const bool down : {false, true}) {
                EXPECT_EQ(mirroredBoth(outline, left, top, right, bottom, across, down), outline);
                EXPECT_EQ(mirroredBoth(filled, left, top, right, bottom, across, down), filled);
            }
        }
        // std::includes needs both ranges sorted alike, which the ordered sets provide.
        EXPECT_TRUE(std::includes(filled.begin(), filled.end(), outline.begin(), outline.end()));
        EXPECT_TRUE(connected(filled, false));
        // The outline may step diagonally, as from (3, 1) to (2, 2) in the 9 by 9 circle below, so
        // corners count here but not for the filled shape.
        EXPECT_TRUE(connected(outline, true));
        // No holes: each row of the filled ellipse is one run of cells.
        for (int y = top; y <= bottom; ++y) {
            // A run is counted at its first cell, the one with no filled cell to its left; a row
            // with a hole gives 2 and an empty row 0.
            int runs = 0;
            for (int x = left; x <= right + 1; ++x)
                if (filled.count({x, y}) && !filled.count({x - 1, y})) ++runs;
            EXPECT_EQ(runs, 1) << "row " << y;
        }
        // The outline closes: every filled cell that is not on it is
        // surrounded on its four sides by filled cells.
        for (const auto& [x, y] : filled) {
            if (outline.count({x, y})) continue;
            EXPECT_TRUE(filled.count({x - 1, y}) && filled.count({x + 1, y}) && filled.count({x, y - 1}) &&
                        filled.count({x, y + 1}));
        }
    }
}

TEST(EllipseCells, ACircleAndAThinOneAsDrawn) {
    // The centre is (5, 5) and the radius 4.5: (3, 1) is about 4.47 away and inside, (2, 1) is 5
    // away and outside.
    EXPECT_EQ(picture(setOf(ellipseCells({1, 1}, {9, 9}, false)), 9, 9),
              "..#####..\n"
              ".#.....#.\n"
              "#.......#\n"
              "#.......#\n"
              "#.......#\n"
              "#.......#\n"
              "#.......#\n"
              ".#.....#.\n"
              "..#####..\n");
    EXPECT_EQ(picture(setOf(ellipseCells({1, 1}, {11, 3}, true)), 11, 3),
              ".#########.\n"
              "###########\n"
              ".#########.\n");
    // With a width or height of 1 each cell lies in the middle column or row, so the ellipse
    // becomes a straight line, filled or not.
    EXPECT_EQ(setOf(ellipseCells({5, 2}, {5, 9}, false)), setOf(lineCells({5, 2}, {5, 9})));
    EXPECT_EQ(setOf(ellipseCells({2, 6}, {30, 6}, true)), setOf(lineCells({2, 6}, {30, 6})));
}

// ---- fill and replace ----

// A grid from rows of digits, a colour a cell, the rows and columns from 1.
CellGrid gridOf(const std::vector<std::string>& rows) {
    CellGrid g{};
    // The text is indexed row first and the grid column first: the last '4' of a first row "4104"
    // goes to g[4][1]. Cells beyond the text stay 0.
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) g[x + 1][y + 1] = static_cast<int16_t>(rows[y][x] - '0');
    return g;
}

std::vector<std::string> rowsOf(const CellGrid& g, int cols, int rows) {
    std::vector<std::string> out;
    for (int y = 1; y <= rows; ++y) {
        std::string row;
        // Reverses gridOf for colours 0 to 9, the ones a single digit can show.
        for (int x = 1; x <= cols; ++x) row += static_cast<char>('0' + g[x][y]);
        out.push_back(row);
    }
    return out;
}

TEST(FillRegion, TheRegionUnderTheCellAndNoFurther) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        CellPoint at;
        int colour;
        std::vector<std::string> after;
        int changed;
    };
    // The expected counts follow from the pictures: the open region is 12 cells less the two 1s,
    // and the wall is 5 + 2 + 5 = 12.
    const std::vector<Case> cases{
        {"open region", {"0000", "0110", "0000"}, {1, 1}, 4, {"4444", "4114", "4444"}, 10},
        {"closed region", {"11111", "10001", "10101", "11111"}, {2, 2}, 3, {"11111", "13331", "13131", "11111"}, 5},
        {"corners do not join", {"010", "101", "010"}, {1, 1}, 5, {"510", "101", "010"}, 1},
        {"the wall itself", {"11111", "10001", "11111"}, {5, 3}, 2, {"22222", "20002", "22222"}, 12},
        {"equal colour", {"0220", "0220"}, {2, 1}, 2, {"0220", "0220"}, 0},
        {"bottom right corner", {"0001", "0011", "0111"}, {4, 3}, 6, {"0006", "0066", "0666"}, 6},
        {"colour 0", {"331", "131"}, {1, 1}, 0, {"001", "101"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CellGrid g = gridOf(c.before);
        // The width comes from the first row, so the rows of a case must be equally long.
        const int cols = static_cast<int>(c.before[0].size()), rows = static_cast<int>(c.before.size());
        EXPECT_EQ(fillRegion(g, {cols, rows}, c.at, c.colour), c.changed);
        EXPECT_EQ(rowsOf(g, cols, rows), c.after);
    }
}

// On the smallest and the largest grids, from each corner: the whole active
// area and not one cell past it, nor the unused row and column 0.
TEST(FillRegion, EveryGridSizesLimits) {
    for (const CellArea area :
         {CellArea{10, 10}, CellArea{80, 10}, CellArea{10, 80}, CellArea{80, 80}, CellArea{25, 25}, CellArea{80, 50}}) {
        for (const CellPoint at :
             {CellPoint{1, 1}, CellPoint{area.cols, 1}, CellPoint{1, area.rows}, CellPoint{area.cols, area.rows}}) {
            // Each corner needs a blank grid: on one already filled with 9 the next fill would
            // change nothing and return 0.
            CellGrid g{};
            EXPECT_EQ(fillRegion(g, area, at, 9), area.cols * area.rows);
            for (int x = 0; x < kCellStoreSize; ++x) {
                for (int y = 0; y < kCellStoreSize; ++y) {
                    const bool active = x >= 1 && x <= area.cols && y >= 1 && y <= area.rows;
                    // Stops at the first wrong cell rather than reporting thousands of them.
                    ASSERT_EQ(g[x][y], active ? 9 : 0) << x << "," << y;
                }
            }
        }
    }
    CellGrid g{};
    // Column 11 is the first past the area, though the store does have that cell.
    EXPECT_EQ(fillRegion(g, {10, 10}, {11, 3}, 9), 0) << "a cell off the area fills nothing";
    EXPECT_EQ(g, CellGrid{});
}

TEST(ReplaceColour, EveryCellOfTheColourInTheAreaOnly) {
    CellGrid g = gridOf({"4104", "0440", "4444"});
    g[5][1] = 4;  // past the active area of 4 columns
    // The rows hold 2, 2 and 4 cells of colour 4, which makes 8; the one in column 5 is not
    // counted.
    EXPECT_EQ(replaceColour(g, {4, 3}, 4, 7), 8);
    EXPECT_EQ(rowsOf(g, 4, 3), (std::vector<std::string>{"7107", "0770", "7777"}));
    EXPECT_EQ(g[5][1], 4);
    // Taken after the first replacement, so that eight cells of colour 7 are present when 7 is
    // replaced by itself.
    const CellGrid before = g;
    EXPECT_EQ(replaceColour(g, {4, 3}, 5, 2), 0) << "a colour absent";
    EXPECT_EQ(replaceColour(g, {4, 3}, 7, 7), 0) << "the same colour";
    EXPECT_EQ(g, before);
}

}  // namespace
}  // namespace tessaro
