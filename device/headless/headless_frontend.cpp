#include "device/headless/headless_frontend.h"

#include <cmath>
#include <stdexcept>

#include "device/day_clock.h"

namespace tessaro {

namespace {

// Close requests a command may take to end before the run is cut short: no
// command of the editor needs more than a few, so only a fault gets here.
constexpr long kMostCloses = 1000;

}  // namespace

HeadlessFrontend::HeadlessFrontend(KeyScript script, ScriptEnd end) : script_(std::move(script)), end_(end) {}

InputEvent HeadlessFrontend::pollInput(Framebuffer&) {
    shift_ = false;
    closeKey_ = false;
    for (;;) {
        if (idlePolls_ > 0) {
            --idlePolls_;
            return {};
        }
        if (next_ >= script_.size()) return scriptUsedUp();
        const ScriptStep step = script_[next_++];
        if (runPassiveStep(step)) continue;
        if (const auto* key = std::get_if<ScriptKey>(&step)) {
            shift_ = key->shift;
            awaitingCommand_ = false;
            return key->key;
        }
        if (const auto* pointer = std::get_if<ScriptPointer>(&step)) {
            awaitingCommand_ = false;
            return pointer->event;
        }
        idlePolls_ = std::get<ScriptIdle>(step).polls;
    }
}

std::string HeadlessFrontend::scriptUsedUp() {
    writeEndShot();
    if (end_ == ScriptEnd::Stop || awaitingCommand_ || ++closesSent_ > kMostCloses) throw ScriptEnded{};
    closeKey_ = true;
    return "\x1b";
}

void HeadlessFrontend::writeEndShot() {
    if (endShot_.empty() || endShotWritten_) return;
    endShotWritten_ = true;
    shoot(endShot_);
}

void HeadlessFrontend::shoot(const std::string& path) const {
    if (!device_ || !takeShot_) throw std::logic_error("headless front end has no device or shot taker attached");
    takeShot_(path, *device_);
}

void HeadlessFrontend::finish() {
    while (next_ < script_.size() && runPassiveStep(script_[next_])) ++next_;
}

bool HeadlessFrontend::runPassiveStep(const ScriptStep& step) {
    if (const auto* shot = std::get_if<ScriptShot>(&step)) {
        shoot(shot->path);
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
