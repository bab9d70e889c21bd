#pragma once

#include <optional>
#include <vector>

#include "model/cell_geometry.h"

namespace tessaro {

struct EditorContext;

// What the drawing tools show on the grid without writing it into the
// buffer: the axis of mirrored drawing, and while a mark is set the outline
// of the rectangle from the mark to the cursor, where the shape will go,
// each cell outlined as the cursor is. Refreshed once a pass of the main
// loop; what it drew before and no longer shows is put back to grid lines.
class DrawingOverlay {
public:
    void refresh(EditorContext& ed);

private:
    void takeAway(EditorContext& ed);

    // What was drawn, on which grid: on another one it is gone already.
    struct Drawn {
        EditorLayout layout;
        int cols = 0, rows = 0;
        bool axis = false;
        std::vector<CellPoint> outline;
    };
    std::optional<Drawn> drawn_;
};

// The mark's own cell and the rest of the outline, and the axis.
inline constexpr int kMarkColour = 14;
inline constexpr int kOutlineColour = 15;
inline constexpr int kAxisColour = 12;

}  // namespace tessaro
