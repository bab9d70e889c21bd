#pragma once

#include <cstdint>
#include <vector>

#include "device/frontend.h"
#include "device/screen_device.h"
#include "editor/editor.h"
#include "editor/screen_profile.h"

namespace tessaro {

// Every pixel of the screen, row by row.
inline std::vector<uint8_t> screenPixels(const ScreenDevice& screen) {
    const Framebuffer& fb = screen.framebuffer();
    std::vector<uint8_t> v;
    for (int y = 0; y < fb.height(); ++y) v.insert(v.end(), fb.row(y), fb.row(y) + fb.width());
    return v;
}

// An editor in the given mode over a screen full of a varied pattern, with
// shadowText on as it is while editing; `before` holds that picture.
struct BoxScreen {
    BoxScreen(Frontend& frontend, int mode) : screen(frontend), ed(screen) {
        ed.profile = *profileFor(mode);
        screen.setMode(ed.profile.screenMode);
        ed.state.shadowText = true;
        const int colours = ed.profile.screenMode == 13 ? 256 : 16;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) screen.setPixel(x, y, (x * 7 + y * 13 + x * y) % colours);
        before = pixels();
    }
    std::vector<uint8_t> pixels() const { return screenPixels(screen); }

    ScreenDevice screen;
    Editor ed;
    std::vector<uint8_t> before;
};

}  // namespace tessaro
