/*
 * Holds back a finger's button press until its kind is known, then queues it at the point first
 * touched. The four event methods share one state, and begin is the single step from Waiting to
 * Stroke.
 */
#include "device/sdl/touch_press.h"

#include <cstdlib>

namespace tessaro {

void TouchPress::down(InputQueue& q, std::optional<PicturePoint> at, PicturePoint window, double now) {
    // A finger that went down again without its lift being seen.
    if (state_ == State::Stroke) q.release(button_, at);
    state_ = State::Waiting;
    start_ = at;
    startWindow_ = window;
    since_ = now;
}

void TouchPress::move(InputQueue& q, std::optional<PicturePoint> at, PicturePoint window) {
    if (state_ == State::Waiting) {
        // Measured per axis with the limit included: 8 units across and 8 down still waits, 9 on
        // either axis starts the stroke.
        if (std::abs(window.x - startWindow_.x) <= kSlop && std::abs(window.y - startWindow_.y) <= kSlop) return;
        begin(q, PointerButton::Left);
    }
    // Also reached straight after begin, so the press at start_ is followed by a move to the
    // present point.
    if (state_ == State::Stroke) q.move(at, button_ == PointerButton::Left, button_ == PointerButton::Right);
}

void TouchPress::up(InputQueue& q, std::optional<PicturePoint> at) {
    if (state_ == State::Waiting) begin(q, PointerButton::Left);
    if (state_ == State::Stroke) q.release(button_, at);
    state_ = State::Idle;
}

void TouchPress::tick(InputQueue& q, double now) {
    if (state_ == State::Waiting && now - since_ >= kLongPressSeconds) begin(q, PointerButton::Right);
}

void TouchPress::begin(InputQueue& q, PointerButton button) {
    button_ = button;
    state_ = State::Stroke;
    q.press(button, start_);
}

}  // namespace tessaro
