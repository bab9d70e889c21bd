#pragma once

namespace tessaro {

// A steady frame deadline: frames fall due once a period, measured from the
// previous deadline rather than from whenever the caller got round to
// waiting, so the rate holds even when work takes part of each frame.
class FramePacer {
public:
    explicit FramePacer(double framesPerSecond, double now = 0.0);

    void setRate(double framesPerSecond);
    double period() const { return period_; }

    // Seconds left until the current frame falls due, 0 once it has.
    double secondsLeft(double now) const;

    // Called once the frame has fallen due: the next one falls due a period
    // later. A caller that has fallen more than a period behind starts afresh
    // from now instead of rushing through the frames it missed.
    void frameDone(double now);

private:
    double period_;
    double deadline_;
};

// The refresh rate to pace by: the display's, or 60 when it reports none
// that makes sense.
double paceRate(int reportedHz);

}  // namespace tessaro
