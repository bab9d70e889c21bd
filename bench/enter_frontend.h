#pragma once

#include <string>

#include "device/frontend.h"
#include "device/keys.h"

namespace tessaro {

// A keyboard whose every poll brings Enter, so that each dialog a benchmark
// calls opens, draws itself whole, reads one key and closes.
class EnterFrontend : public Frontend {
public:
    InputEvent pollInput(Framebuffer&) override { return ordinaryKey(kKeyEnter); }
    bool shiftHeld() override { return false; }
    double secondsToday() override { return 36000.0; }
    void modeChanged(int, Framebuffer&) override {}
    void presentFrame(Framebuffer&) override {}
};

}  // namespace tessaro
