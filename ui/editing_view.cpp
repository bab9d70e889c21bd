#include "ui/editing_view.h"
#include "ui/setup_screen.h"

#include <algorithm>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "device/nearest.h"
#include "ui/cell_view.h"
#include "ui/cursor_readout.h"
#include "ui/editing_reset.h"
#include "ui/status_panel.h"
#include "ui/stroke_font.h"

namespace tessaro {

namespace {

// The square cell: the side with more cells decides its size, as long as the
// grid then lies on the screen. Where it would run off (more columns than
// rows on a short screen), the smaller of the two sizes serves, made smaller
// still where even that would leave the last rows or columns off the screen,
// so that every cell the cursor can reach is seen.
int16_t squareCell(const EditorContext& ed, int cellWidth, int cellHeight) {
    const EditorLayout& l = ed.layout;
    const int cols = ed.state.gridCols, rows = ed.state.gridRows;
    const int lastX = ed.profile.screenWidth - 1, lastY = ed.profile.screenHeight - 1;
    const int ruled = rows < cols ? cellWidth : cellHeight;
    if (cols * ruled + l.gridLeft <= lastX && rows * ruled + l.gridTop <= lastY) return static_cast<int16_t>(ruled);
    const int fitting = std::min((lastX - l.gridLeft) / cols, (lastY - l.gridTop) / rows);
    return static_cast<int16_t>(std::min({cellWidth, cellHeight, fitting}));
}

void layOut(EditorContext& ed) {
    const ScreenProfile& p = ed.profile;
    EditorLayout& l = ed.layout;
    l.gridLeft = static_cast<int16_t>(100 * p.scaleX);
    l.gridTop = static_cast<int16_t>(nearest(30 * p.scaleY));
    l.gridRight = static_cast<int16_t>(p.screenWidth - 20 * p.scaleX);
    l.gridBottom = static_cast<int16_t>(nearest(p.screenHeight - 20 * p.scaleY));
    const int cellWidth = nearest(static_cast<double>(l.gridRight - l.gridLeft) / ed.state.gridCols);
    const int cellHeight = nearest(static_cast<double>(l.gridBottom - l.gridTop) / ed.state.gridRows);
    l.cellWidth = l.cellHeight = squareCell(ed, cellWidth, cellHeight);
    ed.screen.fillBox(l.gridLeft, l.gridTop, l.gridRight, l.gridBottom, 0);
    l.gridBottom = static_cast<int16_t>(ed.state.gridRows * l.cellHeight + l.gridTop);
    l.gridRight = static_cast<int16_t>(ed.state.gridCols * l.cellWidth + l.gridLeft);
}

void drawGridLines(EditorContext& ed) {
    const EditorLayout& l = ed.layout;
    for (int i = 1; i <= ed.state.gridCols + 1; ++i) {
        const int x = (i - 1) * l.cellWidth + l.gridLeft;
        ed.screen.drawLine(x, l.gridTop, x, l.gridBottom, 7);
    }
    for (int i = 1; i <= ed.state.gridRows + 1; ++i) {
        const int y = (i - 1) * l.cellHeight + l.gridTop;
        ed.screen.drawLine(l.gridLeft, y, l.gridRight, y, 7);
    }
}

void drawPreviewFrame(EditorContext& ed) {
    ScreenDevice& s = ed.screen;
    const double sx = ed.profile.scaleX, sy = ed.profile.scaleY;
    drawCentredText(ed.target(), 0, ed.layout.gridLeft, nearest(30 * sy), "preview :", 2, 15);
    ed.layout.previewCentreX = static_cast<int16_t>(previewCentreXOf(ed.profile));
    const double p = ed.layout.previewCentreX;
    const RealRect frame = previewFrame(ed);
    s.fillBox(frame.x1, frame.y1, frame.x2, frame.y2, 0);
    s.drawBox(frame.x1, frame.y1, frame.x2, frame.y2, 14);
    s.drawLine(p, 37 * sy, p, 41 * sy, 15);
    s.drawLine(p, 41 * sy, p - sx, 40 * sy, 15);
    s.drawLine(p - sx, 40 * sy, p + sx, 40 * sy, 15);
    s.drawLine(p + sx, 40 * sy, p, 41 * sy, 15);
}

}  // namespace

void drawEditingView(EditorContext& ed) {
    layOut(ed);
    drawGridLines(ed);
    drawPreviewFrame(ed);
    drawPanelFrame(ed);
    redrawCells(ed);
}

void redrawAll(EditorContext& ed) {
    setupScreen(ed, ed.profile.requestedMode);
    markClipboardEmpty(ed);
    resetEditingState(ed);
    drawStatusPanel(ed);
    drawEditingView(ed);
    showCursorX(ed);
    showCursorY(ed);
}

}  // namespace tessaro
