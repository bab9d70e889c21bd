#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/input_event.h"
#include "model/cell_geometry.h"
#include "model/editor_state.h"
#include "tests/soak/soak_checks.h"

namespace tessaro {
struct EditorContext;
}

namespace tessaro::soak {

// What the pointer did in a run, for the soak's figures.
struct PointerFigures {
    long events = 0;           // pointer events the editor read
    long outsideMainLoop = 0;  // of them, those read by a command (a dialog, a view)
    long stretches = 0;        // runs of pointer events from the main loop checked
    long strokes = 0;          // of them, those with a press on the grid
    long cellsPainted = 0;     // cells they changed
    long undosChecked = 0;     // undo and redo keys after a stroke checked
};

// Checks what the pointer may and may not do, seen from the front end.
//
// A stretch is the pointer events the editor reads from its main loop, with
// no key among them, from a moment no button is held to the next: it may
// change no buffer number, colour or grid size, and no cell of the other
// buffers. Without a press on the grid it changes nothing at all, the edit
// status included. A stroke paints in the drawing colour (left) or colour 0
// (right) and ends with the status at moving, so that the next command
// paints nothing of its own; one of one button leaves every cell it passed
// in its colour, cells of successive positions joined, and the cursor on
// its last cell. The undo key right after a stroke puts back the cells
// before it, and the redo key then the stroke.
class PointerWatch {
public:
    explicit PointerWatch(Problems& problems) : problems_(problems) {}

    // The main loop waits for its next command.
    void commandPoll(const EditorContext& ed);
    // Before each poll: the editor has done with all it read so far.
    void beforePoll(const EditorContext& ed);
    // What the poll brings, before the editor sees it.
    void delivered(const InputEvent& input, const EditorContext& ed);

    const PointerFigures& figures() const { return figures_; }

private:
    using Cell = CellPoint;
    // The cells of a buffer within the grid, column by column.
    using Cells = std::vector<int16_t>;

    void open(const EditorContext& ed);
    void close(const EditorContext& ed);
    void checkStroke(const Cells& now, int colour);
    bool onGrid(const PointerEvent& e, Cell& cell) const;
    Cells cellsOf(const EditorContext& ed, int buffer) const;
    void fail(const std::string& what);

    Problems& problems_;
    PointerFigures figures_;
    bool held_[2] = {false, false};  // left, right, as the events say
    bool inMainLoop_ = false;        // since the last command poll, no key

    // The stretch open now.
    bool open_ = false;
    int gridCols_ = 0, gridRows_ = 0, buffer_ = 0, colour_ = 0;
    EditStatus status_ = EditStatus::Move;
    int cursorX_ = 0, cursorY_ = 0;
    EditorLayout layout_;
    Cells before_[3];
    int presses_[2] = {0, 0};     // presses of each button
    bool pressedOnGrid_ = false;  // a press found the grid
    std::vector<Cell> passed_;    // cells under a held button after a press on the grid

    // The stroke just checked, while the undo or redo key may follow it.
    enum class Expect { Nothing, UndoKey, UndoDone, RedoKey, RedoDone };
    Expect expect_ = Expect::Nothing;
    Cells strokeBefore_, strokeAfter_;
};

}  // namespace tessaro::soak
