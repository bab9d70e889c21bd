#pragma once

#include "device/input_event.h"

namespace tessaro {

struct EditorContext;
class UnsavedWork;

// The editor's one event loop: paint step, wait for a key or a pointer event
// with the blinking cursor box, dispatch. Returns once the exit screen has been shown. With the
// UnsavedWork of the run, the work is kept after every command, at idle polls
// and before the exit screen.
void mainLoop(EditorContext& ed, UnsavedWork* recovery = nullptr);

// The steps of one pass, exposed for the tests.
void paintStep(EditorContext& ed);
InputEvent waitForInput(EditorContext& ed, UnsavedWork* recovery = nullptr);
void handleKey(EditorContext& ed);
void drawCursorBox(EditorContext& ed, int colour);

}  // namespace tessaro
