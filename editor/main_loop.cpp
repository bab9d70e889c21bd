#include "editor/main_loop.h"

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "device/ascii.h"
#include "device/keys.h"
#include "editor/exit_screen.h"
#include "editor/key_tables.h"
#include "editor/pointer_painting.h"
#include "files/recovery/unsaved_work.h"
#include "model/cell_shapes.h"
#include "ui/drawing_overlay.h"
#include "ui/onion_skin.h"

namespace tessaro {

namespace {

// A code without a row is dropped silently.
void dispatch(EditorContext& ed, std::span<const KeyBinding> table, int code, int moveStep) {
    for (const KeyBinding& key : table) {
        if (key.code == code) {
            if (key.action) key.action(ed, moveStep);
            return;
        }
    }
}

}  // namespace

void drawCursorBox(EditorContext& ed, int colour) {
    const CellRect r = cursorRect(ed);
    ed.screen.drawBox(r.x1, r.y1, r.x2, r.y2, colour);
}

namespace {

// One cell of the paint step: the cell, its rectangle with the grid lines
// put back, and its preview pixel.
void paintCell(EditorContext& ed, CellPoint at, int colour) {
    int16_t& cell = ed.buffers->cell(ed.state.currentBuffer, at.x, at.y);
    if (cell != colour) ed.currentHistory().noteStrokeCell(ed.currentGrid(), at.x, at.y);
    cell = static_cast<int16_t>(colour);
    const CellRect r = cellRect(ed.layout, at.x, at.y);
    ed.screen.fillBox(r.x1, r.y1, r.x2, r.y2, colour);
    ed.screen.drawBox(r.x1, r.y1, r.x2, r.y2, 7);
    ed.screen.setPixel(previewX(ed, at.x), previewY(ed, at.y), colour);
    drawOnionDot(ed, at.x, at.y);
}

}  // namespace

// With mirrored drawing on, the cell across the grid's vertical middle is
// painted too, in the same stroke.
void paintStep(EditorContext& ed) {
    EditorState& st = ed.state;
    if (st.editStatus == EditStatus::Move) return;
    const int colour = st.editStatus == EditStatus::Draw ? st.currentColour : 0;
    const CellPoint at{st.cursorX, st.cursorY};
    paintCell(ed, at, colour);
    const CellPoint across = mirroredCell(at, st.gridCols);
    if (st.mirrorDrawing && across != at) paintCell(ed, across, colour);
}

// There is no timer: the box changes colour once per empty poll, and the
// screen device decides how long a poll takes.
InputEvent waitForInput(EditorContext& ed, UnsavedWork* recovery) {
    EditorState& st = ed.state;
    InputEvent input = ed.screen.pollInput();
    while (input.empty()) {
        if (recovery) recovery->idle(ed);
        st.blinkColour = static_cast<int16_t>(st.blinkColour + 1 >= 16 ? 0 : st.blinkColour + 1);
        input = ed.screen.pollInput();
        drawCursorBox(ed, st.blinkColour);
    }
    return input;
}

void handleKey(EditorContext& ed) {
    // Removes the blinking colour at the old position, so it must come before a command moves the
    // cursor.
    drawCursorBox(ed, 7);
    const std::string& key = ed.state.lastKey;
    if (isExtendedKey(key)) {
        const int moveStep = ed.screen.shiftHeld() ? 5 : 1;
        dispatch(ed, extendedKeys(), scanCodeOf(key), moveStep);
    } else if (key.size() == 1) {
        // Where char is signed, a character above 127 would turn into a negative code without the
        // cast.
        dispatch(ed, ordinaryKeys(), static_cast<unsigned char>(asciiUpper(key[0])), 1);
    }
}

void mainLoop(EditorContext& ed, UnsavedWork* recovery) {
    PointerPainter pointer(ed);
    DrawingOverlay overlay;
    for (;;) {
        if (ed.state.quitRequested) {
            // What is not saved stays in the recovery copy, for the next start.
            if (recovery) recovery->flush(ed);
            showExitScreen(ed);
            return;
        }
        paintStep(ed);
        overlay.refresh(ed);
        if (recovery) recovery->afterCommand(ed);
        ed.screen.awaitingCommand();
        const InputEvent input = waitForInput(ed, recovery);
        if (input.pointer) {
            pointer.handle(*input.pointer);
            continue;
        }
        pointer.beforeKey();
        // Esc asks "QUIT to DOS ?": a user about to quit must know first
        // that the unsaved work is kept nowhere.
        if (recovery && input.key.size() == 1 && input.key[0] == kKeyEsc) recovery->beforeQuitQuestion(ed);
        ed.state.lastKey = input.key;
        handleKey(ed);
    }
}

}  // namespace tessaro
