#pragma once

#include <optional>

#include "device/sdl/letterbox.h"
#include "device/sdl/window_area.h"

namespace tessaro {

// What a pointer position in the window is measured against: the picture as
// it was last drawn.
struct PointerGeometry {
    PictureBox box;                           // where the picture lies, in surface pixels
    int pictureWidth = 0, pictureHeight = 0;  // the screen mode's picture
    PixelSize windowUnits;                    // SDL's window size in the units of its mouse positions
    PixelSize windowPixels;                   // the same window in surface pixels

    bool operator==(const PointerGeometry&) const = default;
};

struct PicturePoint {
    int x = 0, y = 0;
    bool operator==(const PicturePoint&) const = default;
};

// The picture pixel drawn at surface pixel (x, y): floor((x - box.x) *
// pictureWidth / box.width), the same for rows, which is how the drawing picks
// the picture pixel for each window pixel. Past the box (the bars, a drag out
// of the window) the numbers run on past the picture's edges, one picture
// pixel per step of the same size, never clamped. Empty when no picture is
// drawn.
std::optional<PicturePoint> pictureAtPixel(const PictureBox& box, int pictureWidth, int pictureHeight, int x, int y);

// The picture pixel under a mouse position given in SDL's window units,
// which differ from surface pixels on a high-density display.
std::optional<PicturePoint> pictureUnderPointer(const PointerGeometry& geometry, int windowX, int windowY);

}  // namespace tessaro
