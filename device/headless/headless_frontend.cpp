#include "device/headless/headless_frontend.h"

#include <cmath>
#include <stdexcept>

#include "device/day_clock.h"

namespace tessaro {

HeadlessFrontend::HeadlessFrontend(KeyScript script) : script_(std::move(script)) {}

std::string HeadlessFrontend::pollKey(Framebuffer&) {
    shift_ = false;
    for (;;) {
        if (idlePolls_ > 0) {
            --idlePolls_;
            return "";
        }
        if (next_ >= script_.size()) throw ScriptEnded{};
        const ScriptStep step = script_[next_++];
        if (runPassiveStep(step)) continue;
        if (const auto* key = std::get_if<ScriptKey>(&step)) {
            shift_ = key->shift;
            return key->key;
        }
        idlePolls_ = std::get<ScriptIdle>(step).polls;
    }
}

void HeadlessFrontend::finish() {
    while (next_ < script_.size() && runPassiveStep(script_[next_])) ++next_;
}

bool HeadlessFrontend::runPassiveStep(const ScriptStep& step) {
    if (const auto* shot = std::get_if<ScriptShot>(&step)) {
        if (!device_) throw std::logic_error("headless front end has no device attached");
        writeSnapshot(*device_, shot->path);
        return true;
    }
    if (const auto* wait = std::get_if<ScriptWait>(&step)) {
        // The clock passes midnight as a real one does.
        clock_ = std::fmod(clock_ + wait->seconds, kSecondsPerDay);
        return true;
    }
    return false;
}

}  // namespace tessaro
