/*
 * Paints the status panel in layers: frame and dividers, then the three background fills, then the
 * texts and read-outs on top. drawIndicators can also run alone, as it first wipes the area its
 * own texts use.
 */
#include "ui/status_panel.h"

#include <array>

#include "context/editor_context.h"
#include "device/nearest.h"
#include "model/number_text.h"
#include "ui/cursor_readout.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

struct LegendLine {
    double y;  // on the design screen
    const char* text;
};
constexpr std::array<LegendLine, 4> kLegend{
    {{105, "F1 : Help"}, {115, "F2 : Save"}, {125, "F3 : Load"}, {135, "F4 : Status"}}};

const char* statusWord(EditStatus s) {
    switch (s) {
    case EditStatus::Draw: return "Drawing";
    case EditStatus::Delete: return "Deleting";
    // Move leaves the switch and shares the final return with a value outside the enumeration.
    case EditStatus::Move: break;
    }
    return "Moving";
}

}  // namespace

void drawPanelFrame(EditorContext& ed) {
    // The - 1 keeps the bottom line on the last row, 479 when scaleY is 2.4.
    ed.screen.drawBox(0, 100 * ed.profile.scaleY, 90 * ed.profile.scaleX, 200 * ed.profile.scaleY - 1, 15);
}

void drawStatusPanel(EditorContext& ed) {
    ScreenDevice& s = ed.screen;
    const double sx = ed.profile.scaleX, sy = ed.profile.scaleY;
    drawPanelFrame(ed);
    // The dividers are white at first because the fills below stop at colour 15. Drawn in 10 and
    // 11 from the start, they would let a fill run into the next compartment.
    s.drawLine(0, 145 * sy, 90 * sx, 145 * sy, 15);
    s.drawLine(0, 185 * sy, 90 * sx, 185 * sy, 15);
    s.floodFill(1, 105 * sy + 1, 2, 15);
    s.floodFill(1, 185 * sy + 1, 3, 15);
    s.floodFill(1, 145 * sy + 1, 1, 15);
    // With the fills done, the dividers can take their final colours.
    s.drawLine(0, 145 * sy, 90 * sx, 145 * sy, 10);
    s.drawLine(0, 185 * sy, 90 * sx, 185 * sy, 11);
    for (const LegendLine& line : kLegend)
        drawText(ed.target(), 5, nearest(line.y * sy), line.text, 2 * ed.profile.scaleX, 10);

    drawIndicators(ed);
    showCursorX(ed);
    showCursorY(ed);
}

void drawIndicators(EditorContext& ed) {
    ScreenDevice& s = ed.screen;
    const double sx = ed.profile.scaleX, sy = ed.profile.scaleY;
    const int size = 2 * ed.profile.scaleX;
    // Wipes the old words, so that "Moving" after "Deleting" leaves no letters behind. The box
    // keeps inside the frame and starts one row below the divider.
    s.fillBox(5 * sx, 145 * sy + 1, 88 * sx, 180 * sy + 1, 1);
    drawText(ed.target(), 5, nearest(150 * sy), std::string("Mode: ") + statusWord(ed.state.editStatus), size, 9);
    s.fillBox(48 * sx, 160 * sy, 85 * sx, 165 * sy, ed.state.currentColour);
    drawText(ed.target(), 5, nearest(160 * sy), "Color :", size, 9);
    drawText(ed.target(), 5, nearest(170 * sy), "Buffer :" + numberText(ed.state.currentBuffer), size, 9);
}

}  // namespace tessaro
