#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "device/frontend.h"
#include "device/headless/key_script.h"

namespace tessaro {

class ScreenDevice;

// Thrown by pollInput when the script is used up and the program asks for
// another key: the run ends as if the window had been closed unsaved.
struct ScriptEnded {};

// What the front end does when the script is used up and the program asks
// for another key.
enum class ScriptEnd {
    // The run ends there and then (the tests of single commands).
    Stop,
    // As when the window is closed: a question or command waiting for the
    // key gets a close request (Esc, keyWasClose), so that it ends as it
    // would there, and the run ends once the editor waits for its next
    // command.
    Close,
};

// Takes the screen at a shot step: writes it to the path (the program does so
// by the path's ending), or throws std::runtime_error, which ends the run.
using ShotTaker = std::function<void(const std::string& path, const ScreenDevice& device)>;

// Keys from a key script, a virtual clock that starts at 10:00:00 and moves
// only with wait steps, and the screen handed over at shot steps, at the next
// poll. Nothing waits.
class HeadlessFrontend : public Frontend {
public:
    explicit HeadlessFrontend(KeyScript script, ScriptEnd end = ScriptEnd::Stop);

    // The device whose screens the shot steps hand over, and who takes them.
    void attach(const ScreenDevice& device) { device_ = &device; }
    void onShot(ShotTaker take) { takeShot_ = std::move(take); }

    InputEvent pollInput(Framebuffer& screen) override;
    // The program has ended: carries out the steps the next poll would have
    // (snapshots and waits up to the next key), so a shot after the exit
    // screen still writes it.
    void finish();
    bool keyWasClose() const override { return closeKey_; }
    void awaitingCommand() override { awaitingCommand_ = true; }
    // The snapshot the run ends with: written when the script is used up,
    // or by writeEndShot when the program ends before that.
    void setEndShot(std::string path) { endShot_ = std::move(path); }
    void writeEndShot();
    bool shiftHeld() override { return shift_; }
    double secondsToday() override { return clock_; }
    void modeChanged(int, Framebuffer&) override {}
    void presentFrame(Framebuffer&) override {}

private:
    // Runs a snapshot or wait step; false for a key, pointer or idle step.
    bool runPassiveStep(const ScriptStep& step);
    void shoot(const std::string& path) const;
    std::string scriptUsedUp();

    KeyScript script_;
    ScriptEnd end_;
    bool awaitingCommand_ = false;
    bool closeKey_ = false;
    long closesSent_ = 0;
    std::string endShot_;
    bool endShotWritten_ = false;
    size_t next_ = 0;
    long idlePolls_ = 0;
    bool shift_ = false;
    double clock_ = 10 * 3600.0;
    const ScreenDevice* device_ = nullptr;
    ShotTaker takeShot_;
};

}  // namespace tessaro
