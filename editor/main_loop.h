#pragma once

namespace tessaro {

struct Editor;

// The editor's one event loop: paint step, key wait with the blinking cursor
// box, dispatch. Returns once the exit screen has been shown.
void mainLoop(Editor& ed);

// The steps of one pass, exposed for the tests.
void paintStep(Editor& ed);
void waitForKey(Editor& ed);
void handleKey(Editor& ed);

}  // namespace tessaro
