/*
 * A fixed table gives each supported mode number its screen size, colour count and scale against
 * 320 x 200.
 */
#include "editor/screen_profile.h"

#include "device/nearest.h"

namespace tessaro {

std::optional<ScreenProfile> profileFor(int requestedMode) {
    ScreenProfile p;
    switch (requestedMode) {
    case 1: p = {1, 7, 320, 200, 4}; break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 10: case 11:
        p = {7, 7, 320, 200, 16};
        break;
    case 8: p = {8, 8, 640, 200, 16}; break;
    case 9: p = {9, 9, 640, 350, 16}; break;
    case 12: p = {12, 12, 640, 480, 16}; break;
    case 13: p = {13, 13, 320, 200, 255}; break;
    default: return std::nullopt;
    }
    // Only scaleX is made whole; scaleY keeps its fraction, so mode 9 gets 2 across and 350 / 200
    // = 1.75 down.
    p.scaleX = static_cast<int16_t>(nearest(p.screenWidth / 320.0));
    p.scaleY = p.screenHeight / 200.0;
    return p;
}

}  // namespace tessaro
