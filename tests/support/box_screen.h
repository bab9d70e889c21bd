#pragma once

#include <cstdint>
#include <vector>

#include "context/editor_context.h"
#include "device/frontend.h"
#include "device/screen_device.h"
#include "model/screen_profile.h"
#include "tests/support/device/patterned_screen.h"

namespace tessaro::testing {

// An editor in the given mode over a screen full of a varied pattern, with
// shadowText on as it is while editing; `before` holds that picture.
struct BoxScreen {
    BoxScreen(Frontend& frontend, int mode) : screen(frontend), ed(screen) {
        ed.profile = *profileFor(mode);
        screen.setMode(ed.profile.screenMode);
        ed.state.shadowText = true;
        fillPattern(screen);
        before = pixels();
    }
    std::vector<uint8_t> pixels() const { return screenPixels(screen); }

    ScreenDevice screen;
    EditorContext ed;
    std::vector<uint8_t> before;
};

}  // namespace tessaro::testing
