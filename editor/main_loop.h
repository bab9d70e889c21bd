#pragma once

namespace tessaro {

struct EditorContext;

// The editor's one event loop: paint step, key wait with the blinking cursor
// box, dispatch. Returns once the exit screen has been shown.
void mainLoop(EditorContext& ed);

// The steps of one pass, exposed for the tests.
void paintStep(EditorContext& ed);
void waitForKey(EditorContext& ed);
void handleKey(EditorContext& ed);

}  // namespace tessaro
