/*
 * Maps a mouse position to a picture pixel in two steps, window units to surface pixels, then
 * surface pixels through the drawn box.
 */
#include "device/sdl/pointer_mapping.h"

#include <cstdint>

#include "device/nearest.h"

namespace tessaro {

namespace {

// Limits results to 2^30 either way, so the narrowing to int cannot overflow.
int clampToInt(int64_t v) {
    constexpr int64_t kLow = -(int64_t{1} << 30), kHigh = int64_t{1} << 30;
    return static_cast<int>(v < kLow ? kLow : v > kHigh ? kHigh : v);
}

// Window units to surface pixels: the first pixel of the unit.
int64_t unitsToPixels(int units, int unitSize, int pixelSize) {
    // An unknown size leaves the position unscaled.
    if (unitSize <= 0 || pixelSize <= 0 || unitSize == pixelSize) return units;
    return floorDivide(int64_t{units} * pixelSize, unitSize);
}

}  // namespace

std::optional<PicturePoint> pictureAtPixel(const PictureBox& box, int pictureWidth, int pictureHeight, int x, int y) {
    if (box.width <= 0 || box.height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
    // Must round down, not towards zero: with box.x 240, width 1440 and a 640-wide picture, x =
    // 239 gives -640 / 1440, so -1, not column 0.
    return PicturePoint{clampToInt(floorDivide((int64_t{x} - box.x) * pictureWidth, box.width)),
                        clampToInt(floorDivide((int64_t{y} - box.y) * pictureHeight, box.height))};
}

std::optional<PicturePoint> pictureUnderPointer(const PointerGeometry& geometry, int windowX, int windowY) {
    const int64_t x = unitsToPixels(windowX, geometry.windowUnits.width, geometry.windowPixels.width);
    const int64_t y = unitsToPixels(windowY, geometry.windowUnits.height, geometry.windowPixels.height);
    return pictureAtPixel(geometry.box, geometry.pictureWidth, geometry.pictureHeight, clampToInt(x), clampToInt(y));
}

}  // namespace tessaro
