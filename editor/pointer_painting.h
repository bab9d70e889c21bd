#pragma once

#include <optional>

#include "device/input_event.h"
#include "model/cell_geometry.h"
#include "model/cell_shapes.h"

namespace tessaro {

struct EditorContext;

// Painting with the pointer, beside the keys: a press on the grid moves the
// cursor there and paints the cell as drawing does (the right button
// erases as deleting does), a drag paints every cell between successive
// positions, and the release ends the stroke, which is one undo step. A
// move with no button held outlines the cell under the pointer and changes
// nothing; a key takes the outline away, and it comes back only when the
// pointer moves again.
//
// A press with a modifier held draws a shape instead, from the cell of the
// press to the cell of the release, in the drawing colour (the right
// button: in colour 0); the drag shows its outline as a mark does. Shift
// draws a line, Ctrl a rectangle, Ctrl+Shift an ellipse, and Alt with Ctrl
// or Ctrl+Shift the filled rectangle or ellipse.
class PointerPainter {
public:
    explicit PointerPainter(EditorContext& ed) : ed_(ed) {}

    void handle(const PointerEvent& event);
    // A key is about to be handled: an open stroke ends, and the outline of
    // the cell under the pointer goes, so the command finds the screen as
    // the keys leave it.
    void beforeKey();

    bool stroking() const { return stroke_.has_value(); }
    bool shaping() const { return shape_.has_value(); }

private:
    void press(const PointerEvent& event, CellPoint cell);
    void dragTo(CellPoint cell);
    void endStroke();
    void hover(CellPoint cell);
    void unhover();
    bool onGrid(CellPoint cell) const;
    void paintAt(CellPoint cell);
    void moveCursorTo(CellPoint cell);
    void beginShape(ShapeKind kind, const PointerEvent& event, CellPoint cell);
    void shapeTo(CellPoint cell);
    void endShape(bool draw);

    struct ShapeDrag {
        ShapeKind kind;
        int colour;
    };
    std::optional<ShapeDrag> shape_;

    EditorContext& ed_;
    // The cell of the stroke's last position, which may lie off the grid.
    std::optional<CellPoint> stroke_;
    std::optional<CellPoint> hovered_;
    // Where the last pointer event was, in pixels.
    struct PointerPlace {
        int x, y;
        bool operator==(const PointerPlace&) const = default;
    };
    std::optional<PointerPlace> lastPlace_;
};

}  // namespace tessaro
