#pragma once

namespace tessaro {

struct EditorContext;
class RecoverySession;

// The editor's one event loop: paint step, key wait with the blinking cursor
// box, dispatch. Returns once the exit screen has been shown. With a
// recovery session the work is kept after every command, at idle polls
// and before the exit screen.
void mainLoop(EditorContext& ed, RecoverySession* recovery = nullptr);

// The steps of one pass, exposed for the tests.
void paintStep(EditorContext& ed);
void waitForKey(EditorContext& ed, RecoverySession* recovery = nullptr);
void handleKey(EditorContext& ed);

}  // namespace tessaro
