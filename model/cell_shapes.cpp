#include "model/cell_shapes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tessaro {

namespace {

struct Span {
    int left, top, right, bottom;
};

Span spanOf(CellPoint a, CellPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Whether the cell (x, y) of the rectangle is inside its ellipse. The sums
// are taken twice over, so that the centre and the half-cells are whole:
// with W and H the rectangle's sides, a centre at 2x - (left + right) from
// the middle, the test (2dx / W)^2 + (2dy / H)^2 <= 1 becomes a product of
// whole numbers.
bool insideEllipse(const Span& s, int x, int y) {
    const std::int64_t w = s.right - s.left + 1, h = s.bottom - s.top + 1;
    const std::int64_t dx = 2 * x - (s.left + s.right), dy = 2 * y - (s.top + s.bottom);
    if (std::abs(dx) <= 1 || std::abs(dy) <= 1) return true;
    return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

}  // namespace

std::vector<CellPoint> lineCells(CellPoint a, CellPoint b) {
    std::vector<CellPoint> cells;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    for (CellPoint c = a;;) {
        cells.push_back(c);
        if (c == b) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            c.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            c.y += sy;
        }
    }
    return cells;
}

std::vector<CellPoint> rectangleCells(CellPoint a, CellPoint b, bool filled) {
    const Span s = spanOf(a, b);
    std::vector<CellPoint> cells;
    for (int y = s.top; y <= s.bottom; ++y) {
        for (int x = s.left; x <= s.right; ++x) {
            const bool border = x == s.left || x == s.right || y == s.top || y == s.bottom;
            if (filled || border) cells.push_back({x, y});
        }
    }
    return cells;
}

std::vector<CellPoint> ellipseCells(CellPoint a, CellPoint b, bool filled) {
    const Span s = spanOf(a, b);
    const auto inside = [&](int x, int y) {
        return x >= s.left && x <= s.right && y >= s.top && y <= s.bottom && insideEllipse(s, x, y);
    };
    std::vector<CellPoint> cells;
    for (int y = s.top; y <= s.bottom; ++y) {
        for (int x = s.left; x <= s.right; ++x) {
            if (!inside(x, y)) continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (filled || edge) cells.push_back({x, y});
        }
    }
    return cells;
}

std::vector<CellPoint> shapeCells(ShapeKind kind, CellPoint a, CellPoint b) {
    switch (kind) {
    case ShapeKind::Line: return lineCells(a, b);
    case ShapeKind::Rectangle: return rectangleCells(a, b, false);
    case ShapeKind::FilledRectangle: return rectangleCells(a, b, true);
    case ShapeKind::Ellipse: return ellipseCells(a, b, false);
    case ShapeKind::FilledEllipse: break;
    }
    return ellipseCells(a, b, true);
}

// A stack of cells still to visit; each cell is pushed at most once per
// neighbour, as it takes the new colour when it is pushed.
int fillRegion(CellGrid& grid, CellArea area, CellPoint at, int colour) {
    const int cols = std::min(area.cols, kCellStoreSize - 1), rows = std::min(area.rows, kCellStoreSize - 1);
    const auto onArea = [&](CellPoint c) { return c.x >= 1 && c.x <= cols && c.y >= 1 && c.y <= rows; };
    if (!onArea(at)) return 0;
    const int16_t from = grid[at.x][at.y], to = static_cast<int16_t>(colour);
    if (from == to) return 0;
    std::vector<CellPoint> todo{at};
    grid[at.x][at.y] = to;
    int changed = 1;
    while (!todo.empty()) {
        const CellPoint c = todo.back();
        todo.pop_back();
        for (const CellPoint n :
             {CellPoint{c.x - 1, c.y}, CellPoint{c.x + 1, c.y}, CellPoint{c.x, c.y - 1}, CellPoint{c.x, c.y + 1}}) {
            if (!onArea(n) || grid[n.x][n.y] != from) continue;
            grid[n.x][n.y] = to;
            ++changed;
            todo.push_back(n);
        }
    }
    return changed;
}

int replaceColour(CellGrid& grid, CellArea area, int from, int to) {
    if (from == to) return 0;
    const int cols = std::min(area.cols, kCellStoreSize - 1), rows = std::min(area.rows, kCellStoreSize - 1);
    int changed = 0;
    for (int x = 1; x <= cols; ++x) {
        for (int y = 1; y <= rows; ++y) {
            if (grid[x][y] != from) continue;
            grid[x][y] = static_cast<int16_t>(to);
            ++changed;
        }
    }
    return changed;
}

}  // namespace tessaro
