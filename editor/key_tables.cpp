#include "editor/key_tables.h"

#include <array>

#include "context/editor_context.h"
#include "device/keys.h"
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

void moveVertical(EditorContext& ed, int by) {
    ed.state.cursorY = static_cast<int16_t>(ed.state.cursorY + by);
    showCursorY(ed);
}

void moveHorizontal(EditorContext& ed, int by) {
    ed.state.cursorX = static_cast<int16_t>(ed.state.cursorX + by);
    showCursorX(ed);
}

// Every change of the status ends the stroke, so that the next painted cell
// opens a new undo step.
void toggleStatus(EditorContext& ed, EditStatus to) {
    ed.state.editStatus = ed.state.editStatus == to ? EditStatus::Move : to;
    ed.currentHistory().endStroke();
    drawIndicators(ed);
}

void pickColour(EditorContext& ed) {
    ed.state.currentColour = colorPicker(ed.target(), ed.state.currentColour);
    drawIndicators(ed);
}

void roll(EditorContext& ed, bool horizontal) {
    ed.state.rollHorizontal = horizontal;
    rollImage(ed);
    drawIndicators(ed);
}

void mirror(EditorContext& ed, void (*command)(EditorContext&)) {
    command(ed);
    drawIndicators(ed);
}

void askToQuit(EditorContext& ed) {
    ed.state.quitRequested = confirmBox(ed.target(), "QUIT to DOS ?", CloseAnswer::Ok);
}

void selectBuffer(EditorContext& ed, int buffer) {
    ed.state.currentBuffer = static_cast<int16_t>(buffer);
    ed.state.editStatus = EditStatus::Move;
    drawEditingView(ed);
    drawIndicators(ed);
}

// Moves on both axes go vertical first, each followed by its read-out.
const std::array<KeyBinding, 13> kExtended{{
    {kScanUp, "cursor up", [](EditorContext& ed, int n) { moveVertical(ed, -n); }},
    {kScanDown, "cursor down", [](EditorContext& ed, int n) { moveVertical(ed, n); }},
    {kScanLeft, "cursor left", [](EditorContext& ed, int n) { moveHorizontal(ed, -n); }},
    {kScanRight, "cursor right", [](EditorContext& ed, int n) { moveHorizontal(ed, n); }},
    {kScanHome,
     "cursor up and left",
     [](EditorContext& ed, int n) {
         moveVertical(ed, -n);
         moveHorizontal(ed, -n);
     }},
    {kScanPgUp,
     "cursor up and right",
     [](EditorContext& ed, int n) {
         moveVertical(ed, -n);
         moveHorizontal(ed, n);
     }},
    {kScanEnd,
     "cursor down and left",
     [](EditorContext& ed, int n) {
         moveVertical(ed, n);
         moveHorizontal(ed, -n);
     }},
    {kScanPgDn,
     "cursor down and right",
     [](EditorContext& ed, int n) {
         moveVertical(ed, n);
         moveHorizontal(ed, n);
     }},
    {kScanF1, "showHelp", [](EditorContext& ed, int) { showHelp(ed); }},
    {kScanF2, "saveImage", [](EditorContext& ed, int) { saveImage(ed); }},
    {kScanF3, "loadImage", [](EditorContext& ed, int) { loadImage(ed); }},
    {kScanF4, "showStatus", [](EditorContext& ed, int) { showStatus(ed); }},
    {kScanDel, "delete status", [](EditorContext& ed, int) { toggleStatus(ed, EditStatus::Delete); }},
}};

const std::array<KeyBinding, 24> kOrdinary{{
    {controlKey('C'), "copyToClipboard", [](EditorContext& ed, int) { copyToClipboard(ed); }},
    {controlKey('P'), "pasteFromClipboard", [](EditorContext& ed, int) { pasteFromClipboard(ed); }},
    {controlKey('V'), "viewBuffers", [](EditorContext& ed, int) { viewBuffers(ed); }},
    {controlKey('X'), "cutToClipboard", [](EditorContext& ed, int) { cutToClipboard(ed); }},
    {controlKey('Z'), "undoChange", [](EditorContext& ed, int) { undoChange(ed); }},
    {controlKey('Y'), "redoChange", [](EditorContext& ed, int) { redoChange(ed); }},
    {kKeyEsc, "quit", [](EditorContext& ed, int) { askToQuit(ed); }},
    {kKeyEnter, "draw status", [](EditorContext& ed, int) { toggleStatus(ed, EditStatus::Draw); }},
    {'1', "buffer 1", [](EditorContext& ed, int) { selectBuffer(ed, 1); }},
    {'2', "buffer 2", [](EditorContext& ed, int) { selectBuffer(ed, 2); }},
    {'3', "buffer 3", [](EditorContext& ed, int) { selectBuffer(ed, 3); }},
    {'A', "animateImage", [](EditorContext& ed, int) { animateImage(ed); }},
    {'X', "mirrorImageX", [](EditorContext& ed, int) { mirror(ed, mirrorImageX); }},
    {'Y', "mirrorImageY", [](EditorContext& ed, int) { mirror(ed, mirrorImageY); }},
    {'H', "rollImage horizontally", [](EditorContext& ed, int) { roll(ed, true); }},
    {'V', "rollImage vertically", [](EditorContext& ed, int) { roll(ed, false); }},
    {'S', "saveImage", [](EditorContext& ed, int) { saveImage(ed); }},
    {'T', "saveSprite", [](EditorContext& ed, int) { saveSprite(ed); }},
    {'M', "saveAnimation", [](EditorContext& ed, int) { saveAnimation(ed); }},
    {'P', "playFrames", [](EditorContext& ed, int) { playFrames(ed); }},
    {'L', "loadImage", [](EditorContext& ed, int) { loadImage(ed); }},
    {'C', "colorPicker", [](EditorContext& ed, int) { pickColour(ed); }},
    {'N', "newImage", [](EditorContext& ed, int) { newImage(ed); }},
    {'G', "changeGrid", [](EditorContext& ed, int) { changeGridAndView(ed); }},
}};

}  // namespace

std::span<const KeyBinding> extendedKeys() {
    return kExtended;
}

std::span<const KeyBinding> ordinaryKeys() {
    return kOrdinary;
}

}  // namespace tessaro
