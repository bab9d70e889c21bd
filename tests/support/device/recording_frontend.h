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

namespace tessaro::testing {

// The headless front end as tests drive it: keys from a key script, and
// besides what a script can say, a look at the screen at every poll, keys
// that stand for a window close, and a device failure at a chosen moment.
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
