/*
 * Asks for a new grid size and, if it differs, rebuilds the editing view. changeGrid starts from
 * the current sizes, so a cancelled or refused answer falls back to them, and stores the result in
 * the state. followGridChange runs after that and takes the earlier sizes from its caller, since
 * the state no longer has them.
 */
#include "image/grid_change.h"

#include <string>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "image/typed_value.h"
#include "model/grid_limits.h"
#include "ui/confirm_box.h"
#include "ui/cursor_readout.h"
#include "ui/editing_view.h"
#include "ui/message_box.h"
#include "ui/prompt_panel.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

struct GridChangeTexts {
    const char* question;
    const char* columns;
    const char* rowsStart;
    const char* rowsEnd;
    const char* invalid;
};
constexpr GridChangeTexts kTexts{
    "Change Grid ?", "Input new X Grid : [10..80]", "Input new Y Grid : [10..", "]", "Invalid value !"};

constexpr int kSizeLength = 2;

// The typed size when it lies within kMinGridSize..most; otherwise 0, after the
// error message when something was typed.
int acceptedSize(EditorContext& ed, PromptPanel& panel, int most) {
    const std::string text = panel.field(20 * ed.profile.scaleX, kSizeLength);
    const int value = typedValue(text);
    if (value >= kMinGridSize && value <= most) return value;
    if (!text.empty()) messageBox(ed.target(), kTexts.invalid, MessageForm::Error);
    return 0;
}

}  // namespace

void changeGrid(EditorContext& ed) {
    int newCols = ed.state.gridCols, newRows = ed.state.gridRows;
    if (confirmBox(ed.target(), kTexts.question)) {
        PromptPanel panel(ed.target());
        panel.prompt(kTexts.columns);
        // Zero lies below the smallest size, so it can stand for no answer: typing 9 gives 0, the
        // row question is skipped and both sizes stay.
        if (const int cols = acceptedSize(ed, panel, kMaxGridCols)) {
            newCols = cols;
            panel.clear();
            // The row limit depends on the screen: at 320 pixels wide it is 50, so 51 is refused
            // there.
            const int mostRows = maxGridRows(ed.profile);
            panel.prompt(kTexts.rowsStart + std::to_string(mostRows) + kTexts.rowsEnd);
            if (const int rows = acceptedSize(ed, panel, mostRows)) newRows = rows;
        }
        panel.close();
    }
    ed.state.gridCols = static_cast<int16_t>(newCols);
    ed.state.gridRows = static_cast<int16_t>(newRows);
}

void followGridChange(EditorContext& ed, int oldCols, int oldRows) {
    if (ed.state.gridCols == oldCols && ed.state.gridRows == oldRows) return;
    // Measured from the old sizes, because the new preview may be smaller and leave remains of the
    // old one.
    const RealRect oldFrame = previewFrame(ed, oldCols, oldRows);
    ed.screen.fillBox(oldFrame.x1, oldFrame.y1, oldFrame.x2, oldFrame.y2, 0);
    const EditorLayout& l = ed.layout;
    ed.screen.fillBox(l.gridLeft, l.gridTop, l.gridRight, l.gridBottom, 0);
    drawEditingView(ed);
    // A cursor at (25, 25) would lie outside a 10 x 10 grid; it goes home before the read-outs
    // show it.
    ed.state.cursorX = ed.state.cursorY = 1;
    drawIndicators(ed);
    showCursorX(ed);
    showCursorY(ed);
}

void changeGridAndView(EditorContext& ed) {
    const int oldCols = ed.state.gridCols, oldRows = ed.state.gridRows;
    changeGrid(ed);
    followGridChange(ed, oldCols, oldRows);
}

}  // namespace tessaro
