#pragma once

#include "device/nearest.h"
#include "model/editor_state.h"
#include "model/screen_profile.h"

namespace tessaro {

// The rectangle of grid cell (x, y), 1-based, with its corners on the grid
// lines.
struct CellRect {
    int x1, y1, x2, y2;
};

inline CellRect cellRect(const EditorLayout& l, int x, int y) {
    return {(x - 1) * l.cellWidth + l.gridLeft,
            (y - 1) * l.cellHeight + l.gridTop,
            x * l.cellWidth + l.gridLeft,
            y * l.cellHeight + l.gridTop};
}

// The cell whose rectangle holds screen pixel (px, py): each cell owns its
// left and top grid lines and the pixels up to its right and bottom ones.
// Pixels off the grid give column and row numbers past 1 .. cols and
// 1 .. rows, as the same formula continued.
struct CellPoint {
    int x, y;
    bool operator==(const CellPoint&) const = default;
};

inline CellPoint cellAt(const EditorLayout& l, int px, int py) {
    return {static_cast<int>(floorDivide(px - l.gridLeft, l.cellWidth)) + 1,
            static_cast<int>(floorDivide(py - l.gridTop, l.cellHeight)) + 1};
}

// The top-left corner of the preview's pixels with their one-pixel margin,
// for a grid of cols columns on the profile's screen: where the save command
// captures the shape and the load command puts it.
struct RealPoint {
    double x, y;
};
// The preview's centre column: halfway to the grid's left edge, 100 · scaleX.
inline int previewCentreXOf(const ScreenProfile& p) {
    return nearest(100 * p.scaleX / 2.0);
}
inline RealPoint previewCorner(const ScreenProfile& p, int cols) {
    return {static_cast<double>(previewCentreXOf(p) - cols / 2), 45 * p.scaleY};
}

// Corners in real coordinates, which the device rounds halves to even.
struct RealRect {
    double x1, y1, x2, y2;
};

}  // namespace tessaro
