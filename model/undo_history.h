#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "model/shape_buffers.h"

namespace tessaro {

// The changes made to the cells of one buffer, for undo and redo.
//
// A step keeps only the smallest rectangle around the cells it changed, and
// in it the cells of the other side of the step: the cells before it while it
// can be undone, the cells after it while it can be redone. Undoing swaps the
// rectangle with the grid, which turns the step into its own redo step, so
// each step is stored once. That holds as long as every change to the
// buffer's cells goes through record or noteStrokeCell.
class UndoHistory {
public:
    // Steps kept; beyond it the oldest is dropped. Steps that can be undone
    // and steps that can be redone together never exceed it.
    static constexpr std::size_t kDepth = 100;

    // A change of a command, given the whole grid before and after it. A
    // change that left every cell as it was is no step. A new step drops the
    // steps that could be redone and ends an open stroke.
    void record(const CellGrid& before, const CellGrid& after);
    // A stroke is about to write a new colour into cell (x, y) of grid: the
    // first such cell of a stroke opens its step, the later ones join it.
    void noteStrokeCell(const CellGrid& grid, int x, int y);
    // The next stroke cell opens a step of its own.
    void endStroke() { strokeOpen_ = false; }

    // Puts the cells of the newest step back as they were before it; false,
    // and the grid untouched, when there is nothing to undo.
    bool undo(CellGrid& grid);
    // Makes the newest undone step again; false when there is none.
    bool redo(CellGrid& grid);
    void clear();

    std::size_t undoSteps() const { return done_.size(); }
    std::size_t redoSteps() const { return undone_.size(); }
    // The memory the steps hold, their cells and their bookkeeping.
    std::size_t storedBytes() const;

private:
    // Columns left..right and rows top..bottom, the cells column by column.
    struct Step {
        int left = 0, top = 0, right = -1, bottom = -1;
        std::vector<int16_t> cells;

        int rows() const { return bottom - top + 1; }
        int16_t& at(int x, int y) { return cells[static_cast<std::size_t>((x - left) * rows() + (y - top))]; }
        bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    };

    void push(Step step);
    static void swapWith(Step& step, CellGrid& grid);

    std::deque<Step> done_;
    std::vector<Step> undone_;
    bool strokeOpen_ = false;
};

// The histories of buffers 1 to 3.
struct BufferHistories {
    std::array<UndoHistory, 3> buffers;

    UndoHistory& of(int buffer) { return buffers[static_cast<std::size_t>(buffer - 1)]; }
    const UndoHistory& of(int buffer) const { return buffers[static_cast<std::size_t>(buffer - 1)]; }
    void clear() {
        for (UndoHistory& h : buffers) h.clear();
    }
    std::size_t storedBytes() const {
        std::size_t total = 0;
        for (const UndoHistory& h : buffers) total += h.storedBytes();
        return total;
    }
};

}  // namespace tessaro
