/*
 * Fits a 4:3 box into the window by its limiting side and centres it.
 */
#include "device/sdl/letterbox.h"

#include <cstdint>

namespace tessaro {

PictureBox letterbox(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    const int64_t w = windowWidth, h = windowHeight;
    PictureBox box;
    // Cross-multiplied in 64 bits to avoid overflow: 1920 x 1080 gives 5760 >= 4320, so height
    // limits.
    if (w * 3 >= h * 4) {
        box.height = windowHeight;
        box.width = static_cast<int>(h * 4 / 3);
    } else {
        box.width = windowWidth;
        box.height = static_cast<int>(w * 3 / 4);
    }
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

}  // namespace tessaro
