#include "ui/cursor_readout.h"

#include "context/editor_context.h"
#include "device/nearest.h"
#include "model/number_text.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

// The cursor jumps to the opposite edge whatever the overshoot.
int16_t wrapped(int16_t v, int16_t limit) {
    if (v < 1) return limit;
    if (v > limit) return 1;
    return v;
}

void drawReadout(EditorContext& ed, double left, double right, int textX, const std::string& text) {
    const double sy = ed.profile.scaleY;
    ed.screen.fillBox(left * ed.profile.scaleX, 186 * sy, right * ed.profile.scaleX, 198 * sy, 3);
    drawText(ed.target(), textX, nearest(190 * sy), text, 2 * ed.profile.scaleX, 11);
    // On the 640 x 200 screen the numbers' shadow reaches the panel's bottom
    // frame line, which is drawn whole again.
    const double frameBottom = 200 * sy - 1;
    ed.screen.drawLine(0, frameBottom, 90 * ed.profile.scaleX, frameBottom, 15);
}

}  // namespace

void showCursorX(EditorContext& ed) {
    ed.state.cursorX = wrapped(ed.state.cursorX, ed.state.gridCols);
    drawReadout(ed, 2, 40, 5, "X:" + numberText(ed.state.cursorX));
}

void showCursorY(EditorContext& ed) {
    ed.state.cursorY = wrapped(ed.state.cursorY, ed.state.gridRows);
    drawReadout(ed, 40, 80, 50 * ed.profile.scaleX, "Y:" + numberText(ed.state.cursorY));
}

}  // namespace tessaro
