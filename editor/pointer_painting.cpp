#include "editor/pointer_painting.h"

#include <algorithm>
#include <cstdlib>

#include "context/editor_context.h"
#include "context/view_geometry.h"
#include "editor/main_loop.h"
#include "image/paint_tools.h"
#include "ui/cursor_readout.h"
#include "ui/status_panel.h"

namespace tessaro {

namespace {

// The outline of the cell under a pointer that paints nothing.
constexpr int kHoverColour = 15;
// The grid lines around a cell.
constexpr int kGridColour = 7;

// Places farther off than any screen are taken as this far, which keeps the
// line arithmetic in range.
constexpr int kFarthest = 1 << 14;

// Step i of n along a run of `by` cells, rounded to the nearer cell (a half
// away from the start).
int along(int i, int n, int by) {
    const int magnitude = (2 * i * std::abs(by) + n) / (2 * n);
    return by < 0 ? -magnitude : magnitude;
}

// The shape a press with these modifiers draws; none without Shift or Ctrl.
std::optional<ShapeKind> shapeOf(const PointerEvent& e) {
    if (e.ctrl && e.shift) return e.alt ? ShapeKind::FilledEllipse : ShapeKind::Ellipse;
    if (e.ctrl) return e.alt ? ShapeKind::FilledRectangle : ShapeKind::Rectangle;
    if (e.shift) return ShapeKind::Line;
    return std::nullopt;
}

}  // namespace

void PointerPainter::handle(const PointerEvent& event) {
    const CellPoint cell =
        cellAt(ed_.layout, std::clamp(event.x, -kFarthest, kFarthest), std::clamp(event.y, -kFarthest, kFarthest));
    // A window tells where the pointer is when it opens or comes back to
    // the front, wherever the user left it: only a pointer that has moved
    // since the last place known is outlined, so that a keyboard user sees
    // no second cursor.
    const PointerPlace place{event.x, event.y};
    const bool moved = lastPlace_ && *lastPlace_ != place;
    lastPlace_ = place;
    switch (event.action) {
    case PointerAction::Press: press(event, cell); break;
    case PointerAction::Move:
        if (shape_) {
            shapeTo(cell);
        } else if (stroke_) {
            dragTo(cell);
        } else if (moved) {
            hover(cell);
        }
        break;
    case PointerAction::Release:
        if (shape_) {
            shapeTo(cell);
            endShape(true);
        }
        if (stroke_) endStroke();
        break;
    }
}

// A shape under way is dropped: the key may have moved the cursor it ends at.
void PointerPainter::beforeKey() {
    if (shape_) endShape(false);
    if (stroke_) endStroke();
    unhover();
}

void PointerPainter::press(const PointerEvent& event, CellPoint cell) {
    // A second button while one is held starts over.
    if (shape_) endShape(false);
    if (stroke_) endStroke();
    unhover();
    if (!onGrid(cell)) return;
    if (const auto kind = shapeOf(event)) {
        beginShape(*kind, event, cell);
        return;
    }
    EditorState& st = ed_.state;
    st.editStatus = event.button == PointerButton::Right ? EditStatus::Delete : EditStatus::Draw;
    // The stroke is a step of its own, apart from any the keys were painting.
    ed_.currentHistory().endStroke();
    drawIndicators(ed_);
    stroke_ = cell;
    paintAt(cell);
}

// Every cell on the line from the last position's cell to this one, so a
// fast drag leaves no gaps; the cells off the grid are passed over.
void PointerPainter::dragTo(CellPoint cell) {
    const CellPoint from = *stroke_;
    const int dx = cell.x - from.x, dy = cell.y - from.y;
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 1; i <= n; ++i) {
        const CellPoint step{from.x + along(i, n, dx), from.y + along(i, n, dy)};
        if (onGrid(step)) paintAt(step);
    }
    stroke_ = cell;
}

// The stroke ends with the keys' drawing off: left on, it would paint the
// cell where the pointer let go at the next command.
void PointerPainter::endStroke() {
    stroke_.reset();
    ed_.state.editStatus = EditStatus::Move;
    ed_.currentHistory().endStroke();
    drawIndicators(ed_);
}

void PointerPainter::hover(CellPoint cell) {
    if (hovered_ == cell) return;
    unhover();
    if (!onGrid(cell)) return;
    const CellRect r = cellRect(ed_.layout, cell.x, cell.y);
    ed_.screen.drawBox(r.x1, r.y1, r.x2, r.y2, kHoverColour);
    hovered_ = cell;
}

void PointerPainter::unhover() {
    if (!hovered_) return;
    // The grid may have changed since; an outline is put back only on it.
    if (onGrid(*hovered_)) {
        const CellRect r = cellRect(ed_.layout, hovered_->x, hovered_->y);
        ed_.screen.drawBox(r.x1, r.y1, r.x2, r.y2, kGridColour);
    }
    hovered_.reset();
}

bool PointerPainter::onGrid(CellPoint cell) const {
    return cell.x >= 1 && cell.x <= ed_.state.gridCols && cell.y >= 1 && cell.y <= ed_.state.gridRows;
}

// The cursor moves to the cell, its read-outs follow, and the cell is
// painted as the keys' paint step does.
void PointerPainter::paintAt(CellPoint cell) {
    moveCursorTo(cell);
    paintStep(ed_);
}

void PointerPainter::moveCursorTo(CellPoint cell) {
    drawCursorBox(ed_, kGridColour);
    ed_.state.cursorX = static_cast<int16_t>(cell.x);
    ed_.state.cursorY = static_cast<int16_t>(cell.y);
    showCursorY(ed_);
    showCursorX(ed_);
}

// The press's cell becomes the mark, and the status Move, so that the
// passes of the drag paint nothing.
void PointerPainter::beginShape(ShapeKind kind, const PointerEvent& event, CellPoint cell) {
    EditorState& st = ed_.state;
    st.editStatus = EditStatus::Move;
    ed_.currentHistory().endStroke();
    drawIndicators(ed_);
    st.markX = static_cast<int16_t>(cell.x);
    st.markY = static_cast<int16_t>(cell.y);
    shape_ = ShapeDrag{kind, event.button == PointerButton::Right ? 0 : st.currentColour};
    moveCursorTo(cell);
}

// A drag past the grid's edge holds the shape's corner on the edge.
void PointerPainter::shapeTo(CellPoint cell) {
    const CellPoint onEdge{std::clamp(cell.x, 1, static_cast<int>(ed_.state.gridCols)),
                           std::clamp(cell.y, 1, static_cast<int>(ed_.state.gridRows))};
    if (onEdge != CellPoint{ed_.state.cursorX, ed_.state.cursorY}) moveCursorTo(onEdge);
}

void PointerPainter::endShape(bool draw) {
    const ShapeDrag drag = *shape_;
    shape_.reset();
    EditorState& st = ed_.state;
    const CellPoint mark{st.markX, st.markY};
    st.clearMark();
    if (draw && onGrid(mark)) paintShape(ed_, drag.kind, mark, {st.cursorX, st.cursorY}, drag.colour);
}

}  // namespace tessaro
