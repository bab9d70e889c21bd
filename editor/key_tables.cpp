#include "editor/key_tables.h"

#include <array>

#include "device/keys.h"
#include "files/load_image.h"
#include "files/save_image.h"
#include "image/animate.h"
#include "image/buffer_view.h"
#include "image/clipboard_commands.h"
#include "image/grid_change.h"
#include "image/roll_mirror.h"
#include "image/undo_commands.h"
#include "model/editor.h"
#include "screens/help_screens.h"
#include "screens/status_screen.h"
#include "ui/color_picker.h"
#include "ui/confirm_box.h"
#include "ui/cursor_readout.h"
#include "ui/editing_view.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

void moveVertical(Editor& ed, int by) {
    ed.state.cursorY = static_cast<int16_t>(ed.state.cursorY + by);
    showCursorY(ed);
}

void moveHorizontal(Editor& ed, int by) {
    ed.state.cursorX = static_cast<int16_t>(ed.state.cursorX + by);
    showCursorX(ed);
}

// Every change of the status ends the stroke, so that the next painted cell
// opens a new undo step.
void toggleStatus(Editor& ed, EditStatus to) {
    ed.state.editStatus = ed.state.editStatus == to ? EditStatus::Move : to;
    ed.currentHistory().endStroke();
    drawIndicators(ed);
}

void pickColour(Editor& ed) {
    ed.state.currentColour = colorPicker(ed.target(), ed.state.currentColour);
    drawIndicators(ed);
}

void roll(Editor& ed, bool horizontal) {
    ed.state.rollHorizontal = horizontal;
    rollImage(ed);
    drawIndicators(ed);
}

void mirror(Editor& ed, void (*command)(Editor&)) {
    command(ed);
    drawIndicators(ed);
}

void askToQuit(Editor& ed) {
    ed.state.quitRequested = confirmBox(ed.target(), "QUIT to DOS ?", CloseAnswer::Ok);
}

void selectBuffer(Editor& ed, int buffer) {
    ed.state.currentBuffer = static_cast<int16_t>(buffer);
    ed.state.editStatus = EditStatus::Move;
    drawEditingView(ed);
    drawIndicators(ed);
}

// Moves on both axes go vertical first, each followed by its read-out.
const std::array<KeyBinding, 13> kExtended{{
    {kScanUp, "cursor up", [](Editor& ed, int n) { moveVertical(ed, -n); }},
    {kScanDown, "cursor down", [](Editor& ed, int n) { moveVertical(ed, n); }},
    {kScanLeft, "cursor left", [](Editor& ed, int n) { moveHorizontal(ed, -n); }},
    {kScanRight, "cursor right", [](Editor& ed, int n) { moveHorizontal(ed, n); }},
    {kScanHome, "cursor up and left", [](Editor& ed, int n) { moveVertical(ed, -n); moveHorizontal(ed, -n); }},
    {kScanPgUp, "cursor up and right", [](Editor& ed, int n) { moveVertical(ed, -n); moveHorizontal(ed, n); }},
    {kScanEnd, "cursor down and left", [](Editor& ed, int n) { moveVertical(ed, n); moveHorizontal(ed, -n); }},
    {kScanPgDn, "cursor down and right", [](Editor& ed, int n) { moveVertical(ed, n); moveHorizontal(ed, n); }},
    {kScanF1, "showHelp", [](Editor& ed, int) { showHelp(ed); }},
    {kScanF2, "saveImage", [](Editor& ed, int) { saveImage(ed); }},
    {kScanF3, "loadImage", [](Editor& ed, int) { loadImage(ed); }},
    {kScanF4, "showStatus", [](Editor& ed, int) { showStatus(ed); }},
    {kScanDel, "delete status", [](Editor& ed, int) { toggleStatus(ed, EditStatus::Delete); }},
}};

const std::array<KeyBinding, 21> kOrdinary{{
    {controlKey('C'), "copyToClipboard", [](Editor& ed, int) { copyToClipboard(ed); }},
    {controlKey('P'), "pasteFromClipboard", [](Editor& ed, int) { pasteFromClipboard(ed); }},
    {controlKey('V'), "viewBuffers", [](Editor& ed, int) { viewBuffers(ed); }},
    {controlKey('X'), "cutToClipboard", [](Editor& ed, int) { cutToClipboard(ed); }},
    {controlKey('Z'), "undoChange", [](Editor& ed, int) { undoChange(ed); }},
    {controlKey('Y'), "redoChange", [](Editor& ed, int) { redoChange(ed); }},
    {kKeyEsc, "quit", [](Editor& ed, int) { askToQuit(ed); }},
    {kKeyEnter, "draw status", [](Editor& ed, int) { toggleStatus(ed, EditStatus::Draw); }},
    {'1', "buffer 1", [](Editor& ed, int) { selectBuffer(ed, 1); }},
    {'2', "buffer 2", [](Editor& ed, int) { selectBuffer(ed, 2); }},
    {'3', "buffer 3", [](Editor& ed, int) { selectBuffer(ed, 3); }},
    {'A', "animateImage", [](Editor& ed, int) { animateImage(ed); }},
    {'X', "mirrorImageX", [](Editor& ed, int) { mirror(ed, mirrorImageX); }},
    {'Y', "mirrorImageY", [](Editor& ed, int) { mirror(ed, mirrorImageY); }},
    {'H', "rollImage horizontally", [](Editor& ed, int) { roll(ed, true); }},
    {'V', "rollImage vertically", [](Editor& ed, int) { roll(ed, false); }},
    {'S', "saveImage", [](Editor& ed, int) { saveImage(ed); }},
    {'L', "loadImage", [](Editor& ed, int) { loadImage(ed); }},
    {'C', "colorPicker", [](Editor& ed, int) { pickColour(ed); }},
    {'N', "newImage", [](Editor& ed, int) { newImage(ed); }},
    {'G', "changeGrid", [](Editor& ed, int) { changeGridAndView(ed); }},
}};

}  // namespace

std::span<const KeyBinding> extendedKeys() {
    return kExtended;
}

std::span<const KeyBinding> ordinaryKeys() {
    return kOrdinary;
}

}  // namespace tessaro
