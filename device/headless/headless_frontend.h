#pragma once

#include <cstddef>
#include <string>

#include "device/frontend.h"
#include "device/headless/key_script.h"

namespace tessaro {

class ScreenDevice;

// Thrown by pollKey when the script is used up and the program asks for
// another key: the run ends as if the window had been closed unsaved.
struct ScriptEnded {};

// Keys from a key script, a virtual clock that starts at 10:00:00 and moves
// only with wait steps, and snapshots written at the next poll. Nothing waits.
class HeadlessFrontend : public Frontend {
public:
    explicit HeadlessFrontend(KeyScript script);

    // The device whose screens the shot steps write.
    void attach(const ScreenDevice& device) { device_ = &device; }

    std::string pollKey(Framebuffer& screen) override;
    // The program has ended: carries out the steps the next poll would have
    // (snapshots and waits up to the next key), so a shot after the exit
    // screen still writes it.
    void finish();
    bool shiftHeld() override { return shift_; }
    double secondsToday() override { return clock_; }
    void modeChanged(int, Framebuffer&) override {}
    void presentFrame(Framebuffer&) override {}

private:
    // Runs a snapshot or wait step; false for a key or idle step.
    bool runPassiveStep(const ScriptStep& step);

    KeyScript script_;
    size_t next_ = 0;
    long idlePolls_ = 0;
    bool shift_ = false;
    double clock_ = 10 * 3600.0;
    const ScreenDevice* device_ = nullptr;
};

// Writes the screen by the path's ending: .png the graphics screen as an
// indexed PNG (the text screen drawn in the bitmap font when mode 0 is set),
// .txt the 80 x 25 text screen as UTF-8. Throws std::runtime_error.
void writeSnapshot(const ScreenDevice& device, const std::string& path);

}  // namespace tessaro
