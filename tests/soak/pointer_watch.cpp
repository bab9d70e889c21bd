/*
 * Checks pointer handling by storing the editor's state before a run of pointer events and
 * comparing it with what the editor holds afterwards. delivered must see each event before the
 * editor does: it opens the stretch, counts presses and notes the cells passed. beforePoll closes
 * the stretch at the first poll with both buttons up, when the editor has handled the release.
 * close then judges the result and may arm expect_, which follows an undo key and a redo key
 * through delivered and commandPoll.
 */
#include "tests/soak/pointer_watch.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "context/editor_context.h"
#include "tests/soak/key_vocabulary.h"

namespace tessaro::soak {

namespace {

int buttonOf(const PointerEvent& e) {
    return e.button == PointerButton::Left ? 0 : 1;
}

const std::string& undoKey() {
    static const std::string key = tableKeyNamed("Ctrl+Z").key;
    return key;
}

const std::string& redoKey() {
    static const std::string key = tableKeyNamed("Ctrl+Y").key;
    return key;
}

std::string cellText(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

// The limit is on the caller's list, so messages put there by other checks count towards the five.
void PointerWatch::fail(const std::string& what) {
    if (problems_.size() < 5) problems_.push_back("pointer: " + what);
}

// Walks x outside and y inside, so cell (x, y) lands at (x - 1) * gridRows_ + (y - 1); with 4
// rows, cell (2, 3) is at 1 * 4 + 2 = 6. The size is the stored one, not that of ed, so callers
// must rule out a resize first.
PointerWatch::Cells PointerWatch::cellsOf(const EditorContext& ed, int buffer) const {
    Cells cells;
    cells.reserve(static_cast<std::size_t>(gridCols_ * gridRows_));
    for (int x = 1; x <= gridCols_; ++x)
        for (int y = 1; y <= gridRows_; ++y) cells.push_back(ed.buffers->cell(buffer, x, y));
    return cells;
}

// Without a usable cell size cell is left as it was; otherwise it is filled even when the answer
// is false, so callers must go by the result.
bool PointerWatch::onGrid(const PointerEvent& e, Cell& cell) const {
    if (layout_.cellWidth <= 0 || layout_.cellHeight <= 0) return false;
    cell = cellAt(layout_, e.x, e.y);
    return cell.x >= 1 && cell.x <= gridCols_ && cell.y >= 1 && cell.y <= gridRows_;
}

void PointerWatch::commandPoll(const EditorContext& ed) {
    inMainLoop_ = true;
    if (expect_ != Expect::UndoDone && expect_ != Expect::RedoDone) return;
    const bool undone = expect_ == Expect::UndoDone;
    // Moves on before anything is compared, so the redo key is awaited even when the undo's check
    // is skipped or fails.
    expect_ = undone ? Expect::RedoKey : Expect::Nothing;
    // The saved cells belong to the stretch's buffer and size; if either differs now, a comparison
    // would mean nothing and is not counted.
    if (ed.state.gridCols != gridCols_ || ed.state.gridRows != gridRows_ || ed.state.currentBuffer != buffer_) return;
    ++figures_.undosChecked;
    if (cellsOf(ed, buffer_) != (undone ? strokeBefore_ : strokeAfter_))
        fail(undone ? "the undo key after a stroke did not put back the cells before it"
                    : "the redo key after undoing a stroke did not make the stroke again");
}

void PointerWatch::beforePoll(const EditorContext& ed) {
    // held_ changes before the editor acts on an event, so a release is judged only at the poll
    // after it. A move with no button down opens a stretch that closes at the next poll in the
    // same way.
    if (open_ && !held_[0] && !held_[1]) close(ed);
}

void PointerWatch::delivered(const InputEvent& input, const EditorContext& ed) {
    if (input.empty()) return;
    if (!input.pointer) {
        // The stretch is dropped unchecked, since what changes next may be the key's doing.
        open_ = false;
        inMainLoop_ = false;
        if (expect_ == Expect::UndoKey && input.key == undoKey()) expect_ = Expect::UndoDone;
        else if (expect_ == Expect::RedoKey && input.key == redoKey()) expect_ = Expect::RedoDone;
        else expect_ = Expect::Nothing;
        return;
    }
    const PointerEvent& e = *input.pointer;
    ++figures_.events;
    if (!inMainLoop_) ++figures_.outsideMainLoop;
    expect_ = Expect::Nothing;
    // Comes before the editor acts, so the stored state is the one ahead of the first event. A
    // button still held from outside the main loop keeps a stretch from starting halfway.
    if (!open_ && inMainLoop_ && !held_[0] && !held_[1]) open(ed);
    const int b = buttonOf(e);
    if (open_) {
        Cell cell{};
        const bool on = onGrid(e, cell);
        if (e.action == PointerAction::Press) {
            ++presses_[b];
            if (on) pressedOnGrid_ = true;
        }
        // Where a held button goes after a press on the grid; a place off
        // the grid breaks the run of joined cells.
        const bool painting =
            e.action == PointerAction::Press || (e.action == PointerAction::Move && (held_[0] || held_[1]));
        if (painting && pressedOnGrid_) passed_.push_back(on ? cell : Cell{});
    }
    // Updated last, because opening a stretch and recognising a painting move need the buttons as
    // they were before this event.
    if (e.action == PointerAction::Press) held_[b] = true;
    if (e.action == PointerAction::Release) held_[b] = false;
}

void PointerWatch::open(const EditorContext& ed) {
    open_ = true;
    gridCols_ = ed.state.gridCols;
    gridRows_ = ed.state.gridRows;
    buffer_ = ed.state.currentBuffer;
    colour_ = ed.state.currentColour;
    status_ = ed.state.editStatus;
    cursorX_ = ed.state.cursorX;
    cursorY_ = ed.state.cursorY;
    layout_ = ed.layout;
    // Reads with the grid size stored above, which therefore has to be set first.
    for (int b = 1; b <= 3; ++b) before_[b - 1] = cellsOf(ed, b);
    presses_[0] = presses_[1] = 0;
    pressedOnGrid_ = false;
    passed_.clear();
}

void PointerWatch::close(const EditorContext& ed) {
    open_ = false;
    expect_ = Expect::Nothing;
    ++figures_.stretches;
    const EditorState& s = ed.state;
    // A stroke ends with the keys' drawing off; anything else leaves the
    // status the keys set.
    const EditStatus want = pressedOnGrid_ ? EditStatus::Move : status_;
    if (s.editStatus != want)
        fail("edit status " + std::to_string(static_cast<int>(s.editStatus)) + " after the pointer, not " +
             std::to_string(static_cast<int>(want)));
    if (s.currentBuffer != buffer_)
        fail("buffer " + std::to_string(buffer_) + " became " + std::to_string(s.currentBuffer));
    if (s.currentColour != colour_)
        fail("colour " + std::to_string(colour_) + " became " + std::to_string(s.currentColour));
    // The stored cells were laid out for the old size, so none can be compared after a resize.
    if (s.gridCols != gridCols_ || s.gridRows != gridRows_) {
        fail("the grid's size changed");
        return;
    }
    for (int b = 1; b <= 3; ++b)
        if (b != buffer_ && cellsOf(ed, b) != before_[b - 1]) fail("buffer " + std::to_string(b) + " changed");

    const Cells now = cellsOf(ed, buffer_);
    const Cells& before = before_[buffer_ - 1];
    long changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i] ? 1 : 0;
    const bool cursorStayed = s.cursorX == cursorX_ && s.cursorY == cursorY_;
    if (presses_[0] + presses_[1] == 0 || !pressedOnGrid_) {
        const char* what = presses_[0] + presses_[1] == 0 ? "with no press" : "pressed off the grid";
        if (changed) fail(std::to_string(changed) + " cells changed by the pointer " + what);
        if (!cursorStayed) fail(std::string("cursor moved by the pointer ") + what);
        return;
    }
    ++figures_.strokes;
    figures_.cellsPainted += changed;

    // Each changed cell in the colour of a button that was pressed: while a
    // stroke lasts the button, not the keys' status, says what is painted.
    const bool drawColour = presses_[0] > 0, eraseColour = presses_[1] > 0;
    for (int x = 1; x <= gridCols_; ++x)
        for (int y = 1; y <= gridRows_; ++y) {
            const std::size_t i = static_cast<std::size_t>((x - 1) * gridRows_ + (y - 1));
            if (now[i] == before[i] || (drawColour && now[i] == colour_) || (eraseColour && now[i] == 0)) continue;
            fail("cell " + cellText(x, y) + " painted " + std::to_string(now[i]) + " with drawing colour " +
                 std::to_string(colour_));
            return;
        }

    // One button: the stroke's own cells are all in its colour, the cursor
    // where it ended on the grid.
    const bool left = presses_[1] == 0, right = presses_[0] == 0;
    // passed_ does not say which button was down on a cell, so a stretch with both buttons gets
    // only the check above.
    if (left || right) {
        checkStroke(now, left ? colour_ : 0);
        if (!passed_.empty() && passed_.back().x != 0 &&
            (s.cursorX != passed_.back().x || s.cursorY != passed_.back().y))
            fail("cursor at " + cellText(s.cursorX, s.cursorY) + " after a stroke that ended on cell " +
                 cellText(passed_.back().x, passed_.back().y));
    }
    // Without a changed cell, before and after would be equal and an undo that did nothing would
    // pass.
    if (presses_[0] + presses_[1] == 1 && changed > 0) {
        strokeBefore_ = before;
        strokeAfter_ = now;
        expect_ = Expect::UndoKey;
    }
}

// Every cell the stroke passed holds its colour, and two cells of successive
// positions are joined by cells of that colour, each next to the one before
// (sideways or corner to corner), within the rectangle around them.
void PointerWatch::checkStroke(const Cells& now, int colour) {
    const auto at = [&](int x, int y) { return now[static_cast<std::size_t>((x - 1) * gridRows_ + (y - 1))]; };
    for (const Cell& c : passed_) {
        if (c.x == 0 || at(c.x, c.y) == colour) continue;
        fail("cell " + cellText(c.x, c.y) + " under the stroke holds " + std::to_string(at(c.x, c.y)) + ", not " +
             std::to_string(colour));
        return;
    }
    for (std::size_t i = 1; i < passed_.size(); ++i) {
        const Cell from = passed_[i - 1], to = passed_[i];
        // Equal cells and sideways neighbours need no search, as both are known to hold the
        // colour. A diagonal step sums to 2 and goes through the search.
        if (from.x == 0 || to.x == 0 || std::abs(from.x - to.x) + std::abs(from.y - to.y) <= 1) continue;
        const int x0 = std::min(from.x, to.x), x1 = std::max(from.x, to.x);
        const int y0 = std::min(from.y, to.y), y1 = std::max(from.y, to.y);
        const int w = x1 - x0 + 1;
        // One mark for each cell of the rectangle, row by row, unlike the column order of Cells.
        // From (2, 3) to (5, 4) w is 4 and there are 8 marks, with (5, 4) at 1 * 4 + 3 = 7.
        std::vector<char> seen(static_cast<std::size_t>(w * (y1 - y0 + 1)), 0);
        std::deque<Cell> queue{from};
        seen[static_cast<std::size_t>((from.y - y0) * w + (from.x - x0))] = 1;
        bool joined = false;
        while (!queue.empty() && !joined) {
            const Cell c = queue.front();
            queue.pop_front();
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const Cell n{c.x + dx, c.y + dy};
                    if (n.x < x0 || n.x > x1 || n.y < y0 || n.y > y1) continue;
                    char& mark = seen[static_cast<std::size_t>((n.y - y0) * w + (n.x - x0))];
                    if (mark || at(n.x, n.y) != colour) continue;
                    // Marked before it is queued, so a cell enters the queue at most once and the
                    // search must end.
                    mark = 1;
                    if (n.x == to.x && n.y == to.y) joined = true;
                    queue.push_back(n);
                }
        }
        if (!joined) {
            fail("a gap in the stroke from cell " + cellText(from.x, from.y) + " to " + cellText(to.x, to.y));
            return;
        }
    }
}

}  // namespace tessaro::soak
