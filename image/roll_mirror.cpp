/*
 * Rolls and mirrors the current image in two layers. The outer functions ask the user;
 * rollCurrentImage and mirrorCurrentImage then change the grid in one changeCells call and redraw
 * the editing view, without a question. The roll's direction is not passed between the layers:
 * both read state.rollHorizontal.
 */
#include "image/roll_mirror.h"

#include <algorithm>
#include <string>

#include "context/editor_context.h"
#include "image/typed_value.h"
#include "model/grid_transforms.h"
#include "ui/confirm_box.h"
#include "ui/editing_view.h"
#include "ui/prompt_panel.h"

namespace tessaro {

namespace {

struct RollMirrorTexts {
    const char* rollStart;
    const char* horizontal;
    const char* vertical;
    const char* rollEnd;
    const char* mirrorX;
    const char* mirrorY;
};
constexpr RollMirrorTexts kTexts{
    "Roll ", "horizontal", "vertical", " step : ", "Mirror image to X axis ? ", "Mirror image to Y axis ? "};

constexpr int kStepLength = 2;

// A refusal returns before anything changes, the edit status included; rollImage, in contrast,
// sets Move before it asks.
void mirrorAfterQuestion(EditorContext& ed, const char* question, MirrorAxis axis) {
    if (!confirmBox(ed.target(), question)) return;
    mirrorCurrentImage(ed, axis);
}

}  // namespace

void rollImage(EditorContext& ed) {
    ed.state.editStatus = EditStatus::Move;
    std::string step;
    {
        // The inner block ends the panel's life before the roll redraws the view; step is declared
        // outside so that it outlives the panel.
        PromptPanel panel(ed.target());
        panel.prompt(std::string(kTexts.rollStart) + (ed.state.rollHorizontal ? kTexts.horizontal : kTexts.vertical) +
                     kTexts.rollEnd);
        step = panel.field(20 * ed.profile.scaleX, kStepLength);
        panel.close();
    }
    // An empty entry rolls nothing, and must end here because rollCurrentImage makes at least one
    // pass.
    if (step.empty()) return;
    rollCurrentImage(ed, typedValue(step));
}

void rollCurrentImage(EditorContext& ed, int steps) {
    // Zero and negative steps become one pass: 0 and -3 give 1, 5 stays 5. A negative number
    // therefore doesn't reverse the direction.
    const int passes = std::max(steps, 1);
    const bool horizontal = ed.state.rollHorizontal;
    ed.changeCells([&](CellGrid& grid, CellArea area) {
        if (horizontal) {
            rollRight(grid, area, passes);
        } else {
            rollDown(grid, area, passes);
        }
    });
    drawEditingView(ed);
}

void mirrorImageX(EditorContext& ed) {
    mirrorAfterQuestion(ed, kTexts.mirrorX, MirrorAxis::X);
}

void mirrorImageY(EditorContext& ed) {
    mirrorAfterQuestion(ed, kTexts.mirrorY, MirrorAxis::Y);
}

// Sets Move itself, which rollCurrentImage leaves to its caller.
void mirrorCurrentImage(EditorContext& ed, MirrorAxis axis) {
    ed.state.editStatus = EditStatus::Move;
    ed.changeCells([axis](CellGrid& grid, CellArea area) {
        // X goes with mirrorColumns and Y with mirrorRows; the questions in mirrorImageX and
        // mirrorImageY depend on this pairing.
        if (axis == MirrorAxis::X) {
            mirrorColumns(grid, area);
        } else {
            mirrorRows(grid, area);
        }
    });
    drawEditingView(ed);
}

}  // namespace tessaro
