#pragma once

#include <string>

#include "device/framebuffer.h"
#include "device/input_event.h"

namespace tessaro {

// What differs between the ways the editor can run: how keys arrive, how the
// picture reaches the eyes and how time passes. The software screen calls it
// and nothing else of the platform.
class Frontend {
public:
    virtual ~Frontend() = default;

    // The next key string ("" when none waits, one character, or NUL plus the
    // scan code) or pointer event, in the order they came. A front end that
    // shows the picture presents what changed before it reports nothing, and
    // may wait up to one display frame for something.
    virtual InputEvent pollInput(Framebuffer& screen) = 0;

    // True when the key last returned by pollInput stands for a request to close
    // the window; that key is then Esc.
    virtual bool keyWasClose() const { return false; }

    // The editor is about to wait for its next command with nothing under
    // way (no question open, no command running): a front end that ends a
    // run on its own ends it best here.
    virtual void awaitingCommand() {}

    virtual bool shiftHeld() = 0;
    virtual double secondsToday() = 0;

    // The screen mode changed (0 is the text screen); the framebuffer holds the
    // new size. Mode 0 comes with an empty framebuffer when its text is the
    // terminal's (the exit screen), and with its picture, to be shown as any
    // mode's, while a program's text screen is shown.
    virtual void modeChanged(int mode, Framebuffer& screen) = 0;

    // One step of an animation that polls no key: show the picture now.
    virtual void presentFrame(Framebuffer& screen) = 0;
};

}  // namespace tessaro
