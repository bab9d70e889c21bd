/*
 * Clips the surface to what the window shows and fits the picture there; separately,
 * FullscreenSizeWatch carries state from look to look to settle whether a size correction is due.
 */
#include "device/sdl/window_area.h"

#include <algorithm>

namespace tessaro {

PixelSize shownArea(PixelSize surface, PixelSize reported, std::optional<PixelSize> actual) {
    PixelSize shown{std::min(surface.width, reported.width), std::min(surface.height, reported.height)};
    if (actual) {
        shown.width = std::min(shown.width, actual->width);
        shown.height = std::min(shown.height, actual->height);
    }
    // One side without length empties both: 0 by 480 becomes 0 by 0.
    if (shown.width <= 0 || shown.height <= 0) return {};
    return shown;
}

PictureBox pictureOnSurface(PixelSize surface, PixelSize reported, std::optional<PixelSize> actual) {
    const PixelSize shown = shownArea(surface, reported, actual);
    return letterbox(shown.width, shown.height);
}

std::optional<PixelSize> FullscreenSizeWatch::look(bool fullscreen, PixelSize reported,
                                                   std::optional<PixelSize> actual) {
    const bool known = actual && actual->width > 0 && actual->height > 0;
    if (fullscreen) {
        if (!wasFullscreen_) taken_ = false;
        wasFullscreen_ = true;
        pending_ = false;
        // One matching look is enough; taken_ then holds until full screen is next entered.
        if (known && *actual == reported) taken_ = true;
        return std::nullopt;
    }
    if (wasFullscreen_) {
        wasFullscreen_ = false;
        pending_ = !taken_;
    }
    // An unknown size keeps the correction pending for a later look; a known one uses it up, even
    // if the sizes agree.
    if (!pending_ || !known) return std::nullopt;
    pending_ = false;
    if (*actual == reported) return std::nullopt;
    return actual;
}

}  // namespace tessaro
