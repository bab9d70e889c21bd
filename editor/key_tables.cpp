/*
 * Connects the editor's keys with its commands through two constant tables, one for keys known by
 * scan code and one for those known by character code. Each entry holds the key, its label, a line
 * on what it does and a function that receives the editor context and a number. The cursor keys
 * take the number as their step; the other entries ignore it. The drawing functions called here
 * get nothing but the context, so a command stores its change in the state before it redraws.
 */
#include "editor/key_tables.h"

#include <array>

#include "context/editor_context.h"
#include "device/keys.h"
#include "editor/run_command.h"
#include "files/load_image.h"
#include "files/save_image.h"
#include "image/animate.h"
#include "image/buffer_view.h"
#include "image/clipboard_commands.h"
#include "image/grid_change.h"
#include "image/play_frames.h"
#include "image/roll_mirror.h"
#include "image/undo_commands.h"
#include "screens/help_screens.h"
#include "screens/status_screen.h"
#include "ui/color_picker.h"
#include "ui/confirm_box.h"
#include "ui/cursor_readout.h"
#include "ui/editing_view.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

// A negative step moves up, as row 1 is the top one. The sum is made in int and cast back to the
// 16-bit field.
void moveVertical(EditorContext& ed, int by) {
    ed.state.cursorY = static_cast<int16_t>(ed.state.cursorY + by);
    showCursorY(ed);
}

// A negative step moves left. The read-out comes after the change, as it takes the column from the
// state.
void moveHorizontal(EditorContext& ed, int by) {
    ed.state.cursorX = static_cast<int16_t>(ed.state.cursorX + by);
    showCursorX(ed);
}

// Every change of the status ends the stroke, so that the next painted cell
// opens a new undo step.
void toggleStatus(EditorContext& ed, EditStatus to) {
    // The key of the status already set goes back to Move; any other status is replaced at once.
    // Enter while deleting thus goes straight to Draw, and a second Enter to Move.
    ed.state.editStatus = ed.state.editStatus == to ? EditStatus::Move : to;
    ed.currentHistory().endStroke();
    drawIndicators(ed);
}

void pickColour(EditorContext& ed) {
    // The picker gets the present colour, and whatever it returns becomes the drawing colour, so
    // the indicators are drawn after it.
    ed.state.currentColour = colorPicker(ed.target(), ed.state.currentColour);
    drawIndicators(ed);
}

void roll(EditorContext& ed, bool horizontal) {
    // rollImage has no parameter for the direction, so the state must hold it before the call. The
    // value stays there afterwards.
    ed.state.rollHorizontal = horizontal;
    rollImage(ed);
    drawIndicators(ed);
}

// Both mirror keys share this, passing mirrorImageX or mirrorImageY, so that the indicators are
// redrawn after either.
void mirror(EditorContext& ed, void (*command)(EditorContext&)) {
    command(ed);
    drawIndicators(ed);
}

void askToQuit(EditorContext& ed) {
    // Nothing is closed here: the answer is only left in the state, and it replaces any earlier
    // one.
    ed.state.quitRequested = confirmBox(ed.target(), "QUIT to DOS ?", CloseAnswer::Ok);
}

void selectBuffer(EditorContext& ed, int buffer) {
    ed.state.currentBuffer = static_cast<int16_t>(buffer);
    // A buffer is entered in Move, so that a Draw or Delete begun in the last one does not go on
    // in the cells of this one. Both drawing calls follow, as they learn the new buffer from the
    // state.
    ed.state.editStatus = EditStatus::Move;
    drawEditingView(ed);
    drawIndicators(ed);
}

// Moves on both axes go vertical first, each followed by its read-out.
const std::array<KeyBinding, 13> kExtended{{
    {kScanUp, "Up", "move the cursor up", [](EditorContext& ed, int n) { moveVertical(ed, -n); }},
    {kScanDown, "Down", "move the cursor down", [](EditorContext& ed, int n) { moveVertical(ed, n); }},
    {kScanLeft, "Left", "move the cursor left", [](EditorContext& ed, int n) { moveHorizontal(ed, -n); }},
    {kScanRight, "Right", "move the cursor right", [](EditorContext& ed, int n) { moveHorizontal(ed, n); }},
    {kScanHome,
     "Home",
     "move the cursor up and left",
     [](EditorContext& ed, int n) {
         // With room on the grid and n = 2, the cursor goes from (5, 5) to (5, 3) and then to (3,
         // 3).
         moveVertical(ed, -n);
         moveHorizontal(ed, -n);
     }},
    {kScanPgUp,
     "PgUp",
     "move the cursor up and right",
     [](EditorContext& ed, int n) {
         // The row falls while the column grows: from (5, 5) with n = 2 to (7, 3).
         moveVertical(ed, -n);
         moveHorizontal(ed, n);
     }},
    {kScanEnd,
     "End",
     "move the cursor down and left",
     [](EditorContext& ed, int n) {
         // The reverse of PgUp: from (5, 5) with n = 2 to (3, 7).
         moveVertical(ed, n);
         moveHorizontal(ed, -n);
     }},
    {kScanPgDn,
     "PgDn",
     "move the cursor down and right",
     [](EditorContext& ed, int n) {
         // Both grow: from (5, 5) with n = 2 to (7, 7).
         moveVertical(ed, n);
         moveHorizontal(ed, n);
     }},
    {kScanF1, "F1", "show the help pages", [](EditorContext& ed, int) { showHelp(ed); }},
    {kScanF2, "F2", "save the shape", [](EditorContext& ed, int) { saveImage(ed); }},
    {kScanF3, "F3", "load a shape", [](EditorContext& ed, int) { loadImage(ed); }},
    {kScanF4, "F4", "show the status", [](EditorContext& ed, int) { showStatus(ed); }},
    {kScanDel,
     "Del",
     "switch between Move and Delete",
     [](EditorContext& ed, int) { toggleStatus(ed, EditStatus::Delete); }},
}};

// A letter and its Ctrl form are separate entries: P plays the frames, Ctrl+P pastes. Letters
// stand here as capitals alone. S and L call the same functions as F2 and F3, so a change to one
// of a pair belongs in the other too. A further entry needs the 25 raised, or the table does not
// compile.
const std::array<KeyBinding, 25> kOrdinary{{
    {controlKey('C'),
     "Ctrl+C",
     "copy the buffer into the clipboard",
     [](EditorContext& ed, int) { copyToClipboard(ed); }},
    {controlKey('P'),
     "Ctrl+P",
     "paste the clipboard into the buffer",
     [](EditorContext& ed, int) { pasteFromClipboard(ed); }},
    {controlKey('V'), "Ctrl+V", "view the buffers and the clipboard", [](EditorContext& ed, int) { viewBuffers(ed); }},
    {controlKey('X'),
     "Ctrl+X",
     "cut the buffer into the clipboard",
     [](EditorContext& ed, int) { cutToClipboard(ed); }},
    {controlKey('Z'), "Ctrl+Z", "undo the last change", [](EditorContext& ed, int) { undoChange(ed); }},
    {controlKey('Y'), "Ctrl+Y", "redo the last change undone", [](EditorContext& ed, int) { redoChange(ed); }},
    {kKeyEsc, "Esc", "ask whether to quit", [](EditorContext& ed, int) { askToQuit(ed); }},
    {kKeyEnter,
     "Enter",
     "switch between Move and Draw",
     [](EditorContext& ed, int) { toggleStatus(ed, EditStatus::Draw); }},
    {'1', "1", "show and edit buffer 1", [](EditorContext& ed, int) { selectBuffer(ed, 1); }},
    {'2', "2", "show and edit buffer 2", [](EditorContext& ed, int) { selectBuffer(ed, 2); }},
    {'3', "3", "show and edit buffer 3", [](EditorContext& ed, int) { selectBuffer(ed, 3); }},
    {'A', "A", "animate the shape", [](EditorContext& ed, int) { animateImage(ed); }},
    {'X', "X", "mirror the shape left to right", [](EditorContext& ed, int) { mirror(ed, mirrorImageX); }},
    {'Y', "Y", "mirror the shape top to bottom", [](EditorContext& ed, int) { mirror(ed, mirrorImageY); }},
    {'H', "H", "roll the shape to the right", [](EditorContext& ed, int) { roll(ed, true); }},
    {'V', "V", "roll the shape down", [](EditorContext& ed, int) { roll(ed, false); }},
    {'S', "S", "save the shape", [](EditorContext& ed, int) { saveImage(ed); }},
    {'T', "T", "save the shape as a transparent sprite", [](EditorContext& ed, int) { saveSprite(ed); }},
    {'M', "M", "save the painted buffers as an animation", [](EditorContext& ed, int) { saveAnimation(ed); }},
    {'P', "P", "play the painted buffers as frames", [](EditorContext& ed, int) { playFrames(ed); }},
    {'L', "L", "load a shape", [](EditorContext& ed, int) { loadImage(ed); }},
    {'C', "C", "choose the drawing colour", [](EditorContext& ed, int) { pickColour(ed); }},
    {'N', "N", "start a new image", [](EditorContext& ed, int) { newImage(ed); }},
    {'G', "G", "change the grid size", [](EditorContext& ed, int) { changeGridAndView(ed); }},
    {'R', "R", "run a BASIC program from the shapes folder", [](EditorContext& ed, int) { runProgramCommand(ed); }},
}};

}  // namespace

// The span points into the table, which lasts as long as the program; the caller owns nothing and
// copies nothing.
std::span<const KeyBinding> extendedKeys() {
    return kExtended;
}

// Kept apart from the extended keys because the two kinds of code overlap: on a PC keyboard the
// scan code of Up is 72, which is also the character code of H. A lookup must therefore know the
// kind of key before it picks a table.
std::span<const KeyBinding> ordinaryKeys() {
    return kOrdinary;
}

}  // namespace tessaro
