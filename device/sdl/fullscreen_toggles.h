#pragma once

namespace tessaro {

// Full screen as the toggle key sees it: on or off, and a way to change it.
class FullscreenSwitch {
public:
    virtual ~FullscreenSwitch() = default;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
};

// The presses of the full-screen key, counted as they arrive and carried out
// at most once a frame and only while no key waits, so that keys typed after
// them are handled first and a burst of presses costs one switch at most:
// an even number of presses since the last switch changes nothing.
class FullscreenToggles {
public:
    void press() { odd_ = !odd_; }

    // Once a frame: switches when the presses so far add up to a change and
    // no key waits. Returns whether it switched.
    bool frame(FullscreenSwitch& target, bool keyWaiting);

private:
    bool odd_ = false;
};

}  // namespace tessaro
