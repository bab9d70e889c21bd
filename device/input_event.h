#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tessaro {

// The pointer: a mouse, a pen or a finger, at a pixel of the graphics screen.
enum class PointerAction { Press, Move, Release };
// The right button erases; on a touch screen a long press stands for it.
enum class PointerButton { Left, Right };

struct PointerEvent {
    PointerAction action = PointerAction::Move;
    PointerButton button = PointerButton::Left;  // the button pressed or released
    // The pixel of the screen mode's own picture; outside it (a bar of the
    // window, a drag past the edge) the numbers run past its edges.
    int x = 0, y = 0;
    // The modifier keys held at the event, which choose the pointer's shapes.
    bool shift = false, ctrl = false, alt = false;

    bool operator==(const PointerEvent&) const = default;
};

// What one poll brings: a key string (empty when no key), or a pointer event.
struct InputEvent {
    InputEvent() = default;
    InputEvent(std::string k) : key(std::move(k)) {}  // NOLINT: a key is an input event
    InputEvent(PointerEvent p) : pointer(p) {}        // NOLINT: so is a pointer event

    std::string key;
    std::optional<PointerEvent> pointer;

    bool empty() const { return key.empty() && !pointer; }
    bool isPress() const { return pointer && pointer->action == PointerAction::Press; }
};

}  // namespace tessaro
