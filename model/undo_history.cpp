/*
 * Keeps the undo and redo steps of one buffer as two stacks with the newest step at the back.
 * Whole commands and stroke cells both add steps through push, while undo and redo swap a step's
 * cells with the grid and move it to the other stack. Everything except a further stroke cell
 * closes the open stroke.
 */
#include "model/undo_history.h"

#include <algorithm>
#include <utility>

namespace tessaro {

void UndoHistory::record(const CellGrid& before, const CellGrid& after) {
    strokeOpen_ = false;
    Step step;
    // With left and top past the last index and right at -1, the first changed cell sets all four
    // bounds; a right still negative afterwards means nothing changed.
    step.left = step.top = kCellStoreSize;
    for (int x = 0; x < kCellStoreSize; ++x) {
        for (int y = 0; y < kCellStoreSize; ++y) {
            if (before[x][y] == after[x][y]) continue;
            step.left = std::min(step.left, x), step.right = std::max(step.right, x);
            step.top = std::min(step.top, y), step.bottom = std::max(step.bottom, y);
        }
    }
    if (step.right < 0) return;
    step.cells.reserve(static_cast<std::size_t>((step.right - step.left + 1) * step.rows()));
    for (int x = step.left; x <= step.right; ++x)
        step.cells.insert(step.cells.end(), &before[x][step.top], &before[x][step.bottom] + 1);
    push(std::move(step));
}

// The grid still holds the cell's colour before the stroke: cells of the
// rectangle that the stroke has not changed are the same in the step and in
// the grid, so growing the rectangle copies them from the grid.
void UndoHistory::noteStrokeCell(const CellGrid& grid, int x, int y) {
    if (!strokeOpen_ || done_.empty()) {
        push(Step{x, y, x, y, {grid[x][y]}});
        strokeOpen_ = true;
        return;
    }
    Step& open = done_.back();
    if (open.holds(x, y)) return;
    Step grown{std::min(open.left, x), std::min(open.top, y), std::max(open.right, x), std::max(open.bottom, y), {}};
    grown.cells.reserve(static_cast<std::size_t>((grown.right - grown.left + 1) * grown.rows()));
    // If the step holds only (3, 3) and (5, 4) joins, the new rectangle has 6 cells: one from the
    // step, five from the grid. The loop must run column by column, the order Step::at expects.
    for (int cx = grown.left; cx <= grown.right; ++cx)
        for (int cy = grown.top; cy <= grown.bottom; ++cy)
            grown.cells.push_back(open.holds(cx, cy) ? open.at(cx, cy) : grid[cx][cy]);
    open = std::move(grown);
}

bool UndoHistory::undo(CellGrid& grid) {
    strokeOpen_ = false;
    if (done_.empty()) return false;
    swapWith(done_.back(), grid);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool UndoHistory::redo(CellGrid& grid) {
    strokeOpen_ = false;
    if (undone_.empty()) return false;
    swapWith(undone_.back(), grid);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

void UndoHistory::clear() {
    done_.clear();
    undone_.clear();
    strokeOpen_ = false;
}

std::size_t UndoHistory::storedBytes() const {
    // Counts capacity rather than size, so memory reserved but unused is included.
    const auto bytesOf = [](const Step& s) { return sizeof(Step) + s.cells.capacity() * sizeof(int16_t); };
    std::size_t total = sizeof(*this);
    for (const Step& s : done_) total += bytesOf(s);
    for (const Step& s : undone_) total += bytesOf(s);
    return total;
}

// Undo and redo only move steps between the stacks, so emptying undone_ here and trimming done_
// keeps both together within kDepth.
void UndoHistory::push(Step step) {
    undone_.clear();
    done_.push_back(std::move(step));
    if (done_.size() > kDepth) done_.pop_front();
}

void UndoHistory::swapWith(Step& step, CellGrid& grid) {
    for (int x = step.left; x <= step.right; ++x)
        for (int y = step.top; y <= step.bottom; ++y) std::swap(step.at(x, y), grid[x][y]);
}

}  // namespace tessaro
