#pragma once

#include <optional>

#include "device/sdl/input_queue.h"
#include "device/sdl/pointer_mapping.h"

namespace tessaro {

// A finger on a touch screen, which SDL reports as the left mouse button: a
// press waits to see whether it is held. Held still for kLongPressSeconds it
// erases, as the right button does, from where it went down; moved farther
// than kSlop window units or lifted sooner, it paints from there, so a quick
// tap paints one cell. Keys typed while a press waits go ahead of it.
class TouchPress {
public:
    static constexpr double kLongPressSeconds = 0.5;
    static constexpr int kSlop = 8;

    // Window is the position in window units, which the slop is measured in.
    void down(InputQueue& q, std::optional<PicturePoint> at, PicturePoint window, double now);
    void move(InputQueue& q, std::optional<PicturePoint> at, PicturePoint window);
    void up(InputQueue& q, std::optional<PicturePoint> at);
    // At every poll: a press held long enough becomes the erasing one.
    void tick(InputQueue& q, double now);
    // The window lost the finger: a waiting press is forgotten, a stroke was
    // released with the rest.
    void cancel() { state_ = State::Idle; }

private:
    void begin(InputQueue& q, PointerButton button);

    enum class State { Idle, Waiting, Stroke };
    State state_ = State::Idle;
    PointerButton button_ = PointerButton::Left;
    std::optional<PicturePoint> start_;
    PicturePoint startWindow_;
    double since_ = 0;
};

}  // namespace tessaro
