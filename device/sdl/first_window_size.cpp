/*
 * Picks a scale, multiplies it into a 4:3 size in 64-bit arithmetic, lets letterbox shrink the
 * result to the usable area, and narrows to int at the end.
 */
#include "device/sdl/first_window_size.h"

#include <algorithm>
#include <cstdint>

#include "device/sdl/letterbox.h"

namespace tessaro {

namespace {

constexpr int kLargestScale = 64;

bool known(const std::optional<PixelSize>& size) {
    return size && size->width > 0 && size->height > 0;
}

}  // namespace

int fittingScale(int pictureWidth, PixelSize display) {
    if (pictureWidth <= 0) return 1;
    // Scale s fits when 3 * s * w <= 2 * width and 3 * (s * w * 3 / 4) <= 2 * height.
    const int64_t w = pictureWidth;
    const int64_t byWidth = 2 * static_cast<int64_t>(display.width) / (3 * w);
    // On 3840 x 2160 with w 640, byWidth is 7680 / 1920 = 4 and byHeight is 17280 / 5760 = 3, so 3
    // is taken.
    const int64_t byHeight = 8 * static_cast<int64_t>(display.height) / (9 * w);
    return static_cast<int>(std::clamp<int64_t>(std::min(byWidth, byHeight), 1, kLargestScale));
}

PixelSize firstWindowSize(int pictureWidth, int scale, std::optional<PixelSize> display,
                          std::optional<PixelSize> usable) {
    const int64_t width = pictureWidth > 0 ? pictureWidth : 640;
    int64_t s = std::min(scale, kLargestScale);
    // A negative scale counts as 0; on an unknown display max keeps pictures wider than 640 at
    // scale 1.
    if (s <= 0) s = known(display) ? fittingScale(pictureWidth, *display) : std::max<int64_t>(1, 640 / width);
    int64_t w = s * width, h = w * 3 / 4;
    if (known(usable) && (w > usable->width || h > usable->height)) {
        const PictureBox fit = letterbox(usable->width, usable->height);
        w = fit.width;
        h = fit.height;
    }
    return {static_cast<int>(std::max<int64_t>(w, 4)), static_cast<int>(std::max<int64_t>(h, 3))};
}

}  // namespace tessaro
