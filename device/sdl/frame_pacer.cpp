#include "device/sdl/frame_pacer.h"

namespace tessaro {

FramePacer::FramePacer(double framesPerSecond, double now) : period_(1.0 / paceRate(0)), deadline_(0.0) {
    setRate(framesPerSecond);
    deadline_ = now + period_;
}

void FramePacer::setRate(double framesPerSecond) {
    period_ = 1.0 / (framesPerSecond > 0 ? framesPerSecond : paceRate(0));
}

double FramePacer::secondsLeft(double now) const {
    return deadline_ > now ? deadline_ - now : 0.0;
}

void FramePacer::frameDone(double now) {
    deadline_ += period_;
    if (deadline_ <= now) deadline_ = now + period_;
}

double paceRate(int reportedHz) {
    // Below 24 Hz the figure is more likely a placeholder than a real display.
    return reportedHz >= 24 ? reportedHz : 60.0;
}

}  // namespace tessaro
