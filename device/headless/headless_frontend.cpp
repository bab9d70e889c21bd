#include "device/headless/headless_frontend.h"

#include <cmath>
#include <stdexcept>

namespace tessaro {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}

HeadlessFrontend::HeadlessFrontend(KeyScript script) : script_(std::move(script)) {}

std::string HeadlessFrontend::pollKey(Framebuffer&) {
    shift_ = false;
    for (;;) {
        if (idlePolls_ > 0) {
            --idlePolls_;
            return "";
        }
        if (next_ >= script_.size()) throw ScriptEnded{};
        const ScriptStep& step = script_[next_++];
        if (const auto* key = std::get_if<ScriptKey>(&step)) {
            shift_ = key->shift;
            return key->key;
        }
        if (const auto* shot = std::get_if<ScriptShot>(&step)) {
            if (!device_) throw std::logic_error("headless front end has no device attached");
            writeSnapshot(*device_, shot->path);
        } else if (const auto* wait = std::get_if<ScriptWait>(&step)) {
            // The clock passes midnight as a real one does.
            clock_ = std::fmod(clock_ + wait->seconds, kSecondsPerDay);
        } else if (const auto* idle = std::get_if<ScriptIdle>(&step)) {
            idlePolls_ = idle->polls;
        }
    }
}

}  // namespace tessaro
