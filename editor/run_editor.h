#pragma once

#include "model/start_options.h"

namespace tessaro {

struct EditorContext;

// The program's start-up and editing session; returns when the exit screen
// has been shown. A failure before the screen left the text mode is thrown
// on to the caller; every later one goes to the error trap.
void runEditor(EditorContext& ed, const StartOptions& options);

// Editing from the view on the screen until the exit screen, under the
// error trap.
void editUnderTrap(EditorContext& ed);

// The editing point the error trap re-enters: start values, panel, view,
// timer.
void restartEditing(EditorContext& ed);

}  // namespace tessaro
