#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "device/input_event.h"
#include "device/sdl/pointer_mapping.h"

namespace tessaro {

// The window's keys and pointer events in the order they came, with what the
// pointer's buttons do kept straight: every press is followed by its release,
// a release without a press is dropped, and plain motions (no button held)
// are coalesced so that a fast mouse keeps at most the latest of a run of
// them. Motions while a button is held are all kept, as the editor paints
// along each step; only one that stays on the pixel already reported is
// dropped, and past kMostPending waiting events the last waiting motion takes
// the new position, which keeps the order and the final position.
class InputQueue {
public:
    static constexpr std::size_t kMostPending = 1024;

    struct Entry {
        InputEvent event;
        bool close = false;  // the key stands for a request to close the window
    };

    void key(std::string key, bool close = false);

    // A button went down or up at a picture pixel; at nothing when no picture
    // is drawn, where a press or a motion is dropped and a release comes at
    // the last position reported.
    void press(PointerButton button, std::optional<PicturePoint> at);
    void release(PointerButton button, std::optional<PicturePoint> at);
    // The pointer moved; leftDown and rightDown are the buttons the system
    // says are down now: one held here that is not any more was released
    // where this window could not see it, and its release comes first.
    void move(std::optional<PicturePoint> at, bool leftDown, bool rightDown);
    // The window lost the pointer or the keyboard: held buttons are released
    // at the last position.
    void releaseAll();
    // The modifier keys held from now on, which every pointer event queued
    // after carries.
    void holdModifiers(bool shift, bool ctrl, bool alt) { modifiers_ = {shift, ctrl, alt}; }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    bool lastIsClose() const { return !entries_.empty() && entries_.back().close; }
    Entry pop();

private:
    void push(PointerAction action, PointerButton button, PicturePoint at);
    bool& held(PointerButton button) { return button == PointerButton::Left ? leftHeld_ : rightHeld_; }

    std::deque<Entry> entries_;
    bool leftHeld_ = false, rightHeld_ = false;
    std::optional<PicturePoint> last_;  // the position of the last pointer event queued
    struct Modifiers {
        bool shift = false, ctrl = false, alt = false;
    } modifiers_;
};

}  // namespace tessaro
