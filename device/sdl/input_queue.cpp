/*
 * Turns window input into one queue that the caller empties with pop. New pointer events are added
 * by push, which stamps the current modifiers and keeps last_, the position used when a release
 * has none of its own. A button's held flag decides whether its release is queued or dropped.
 */
#include "device/sdl/input_queue.h"

#include <utility>

namespace tessaro {

namespace {

bool isMove(const InputQueue::Entry& e) {
    return e.event.pointer && e.event.pointer->action == PointerAction::Move;
}

}  // namespace

void InputQueue::key(std::string key, bool close) {
    entries_.push_back({InputEvent(std::move(key)), close});
}

void InputQueue::press(PointerButton button, std::optional<PicturePoint> at) {
    if (!at) return;
    // The release of an earlier press never reached this window.
    if (held(button)) push(PointerAction::Release, button, last_.value_or(*at));
    held(button) = true;
    push(PointerAction::Press, button, *at);
}

void InputQueue::release(PointerButton button, std::optional<PicturePoint> at) {
    if (!held(button)) return;
    held(button) = false;
    if (!at) at = last_;
    if (at) push(PointerAction::Release, button, *at);
}

void InputQueue::move(std::optional<PicturePoint> at, bool leftDown, bool rightDown) {
    // Lost releases go first, before holding is read; they set last_, so a motion to that same
    // pixel is then dropped.
    if (leftHeld_ && !leftDown) release(PointerButton::Left, at);
    if (rightHeld_ && !rightDown) release(PointerButton::Right, at);
    if (!at || at == last_) return;
    const bool holding = leftHeld_ || rightHeld_;
    // From 1024 entries on, a drag overwrites the waiting motion too, but a motion after a key or
    // press is still added.
    if (!entries_.empty() && isMove(entries_.back()) && (!holding || entries_.size() >= kMostPending)) {
        PointerEvent& waiting = *entries_.back().event.pointer;
        waiting.x = at->x;
        waiting.y = at->y;
        waiting.shift = modifiers_.shift, waiting.ctrl = modifiers_.ctrl, waiting.alt = modifiers_.alt;
        last_ = at;
        return;
    }
    push(PointerAction::Move, PointerButton::Left, *at);
}

void InputQueue::releaseAll() {
    release(PointerButton::Left, std::nullopt);
    release(PointerButton::Right, std::nullopt);
}

InputQueue::Entry InputQueue::pop() {
    // The queue must not be empty here, as front on an empty deque is undefined.
    Entry front = std::move(entries_.front());
    entries_.pop_front();
    return front;
}

void InputQueue::push(PointerAction action, PointerButton button, PicturePoint at) {
    entries_.push_back(
        {InputEvent(PointerEvent{action, button, at.x, at.y, modifiers_.shift, modifiers_.ctrl, modifiers_.alt}),
         false});
    last_ = at;
}

}  // namespace tessaro
