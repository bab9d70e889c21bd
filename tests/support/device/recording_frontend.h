#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/device_error.h"
#include "device/framebuffer.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"
#include "device/screen_device.h"

namespace tessaro::testing {

// The headless front end as tests drive it: keys from a key script, and
// besides what a script can say, a look at the screen at every poll, keys
// that stand for a window close, a device failure at a chosen moment, and the
// screens of shot steps kept instead of written.
class RecordingFrontend : public HeadlessFrontend {
public:
    explicit RecordingFrontend(const std::string& script = "") : HeadlessFrontend(parseKeyScript(script)) {}

    // Sees the screen at every poll, before the poll takes its step.
    std::function<void(const Framebuffer&)> onPoll;
    // When true, a copy of the screen at every poll goes into polls.
    bool keepPolls = false;
    std::vector<Framebuffer> polls;
    // The keys handed out, counted from 0, that are requests to close the window.
    std::set<long> closeKeys;

    // A screen handed over at a shot step: its path, mode and text screen.
    struct Shot {
        std::string path;
        int mode = 0;
        std::vector<std::string> textLines;
    };
    std::vector<Shot> shots;
    // The shot steps hand over the screens of device, kept in shots.
    void keepShotsOf(const ScreenDevice& device) {
        attach(device);
        onShot([this](const std::string& path, const ScreenDevice& screen) {
            Shot shot{path, screen.mode(), {}};
            for (int row = 1; row <= TextScreen::kRows; ++row)
                shot.textLines.push_back(screen.textScreen().lineUtf8(row));
            shots.push_back(std::move(shot));
        });
    }

    // Once `keys` keys have been handed out, the next poll throws
    // DeviceError(number), once.
    void failAfterKeys(long keys, int number) { failure_ = {keys, number}; }

    InputEvent pollInput(Framebuffer& screen) override {
        if (onPoll) onPoll(screen);
        if (keepPolls) polls.push_back(screen);
        if (failure_.second != 0 && keysHanded_ == failure_.first) {
            const int number = std::exchange(failure_.second, 0);
            throw DeviceError(number);
        }
        InputEvent input = HeadlessFrontend::pollInput(screen);
        close_ = false;
        if (!input.key.empty()) close_ = closeKeys.count(keysHanded_++) != 0;
        return input;
    }
    bool keyWasClose() const override { return close_; }
    long keysHanded() const { return keysHanded_; }

private:
    long keysHanded_ = 0;
    bool close_ = false;
    std::pair<long, int> failure_{0, 0};
};

}  // namespace tessaro::testing
