/*
 * Turns an odd press count into one switch, based on the target's current state.
 */
#include "device/sdl/fullscreen_toggles.h"

namespace tessaro {

bool FullscreenToggles::frame(FullscreenSwitch& target, bool keyWaiting) {
    if (!odd_ || keyWaiting) return false;
    odd_ = false;
    target.setFullscreen(!target.fullscreen());
    return true;
}

}  // namespace tessaro
