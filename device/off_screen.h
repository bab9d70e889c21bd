#pragma once

#include <string>

#include "device/frontend.h"
#include "device/screen_device.h"

namespace tessaro {

// A screen of a mode that is never shown and has no keys: pictures are drawn
// and captured on it as on the editor's own.
class OffScreen {
public:
    explicit OffScreen(int screenMode) : screen(frontend_) { screen.setMode(screenMode); }

private:
    class NoFrontend final : public Frontend {
    public:
        InputEvent pollInput(Framebuffer&) override { return {}; }
        bool shiftHeld() override { return false; }
        double secondsToday() override { return 0; }
        void modeChanged(int, Framebuffer&) override {}
        void presentFrame(Framebuffer&) override {}
    };
    NoFrontend frontend_;

public:
    ScreenDevice screen;
};

}  // namespace tessaro
