#pragma once

#include <optional>

#include "device/sdl/window_area.h"

namespace tessaro {

// The largest whole scale at which a 4:3 picture pictureWidth wide fits
// within two thirds of the display's width and of its height; at least 1.
// A window that size leaves room around it on any screen, and a whole scale
// keeps every pixel of the picture the same size.
int fittingScale(int pictureWidth, PixelSize display);

// The first window's size: scale (0: fittingScale on the display, or 640
// pixels wide when the display is not known) times a 4:3 picture
// pictureWidth wide, shrunk to a 4:3 box that fits the usable area when it
// is larger than that.
PixelSize firstWindowSize(int pictureWidth, int scale, std::optional<PixelSize> display,
                          std::optional<PixelSize> usable);

}  // namespace tessaro
