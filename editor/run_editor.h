#pragma once

#include "model/start_options.h"

namespace tessaro {

struct EditorContext;
class UnsavedWork;

// The program's start-up and editing session; returns when the exit screen
// has been shown, or when the window was closed before editing began (on the
// title or at the restore question). A failure before the screen left the
// text mode is thrown on to the caller; every later one goes to the error
// trap. With the run's unsaved work (UnsavedWork) a copy left unsaved by an
// ended editor is offered when editing starts, and the work is kept as it
// changes.
void runEditor(EditorContext& ed, const StartOptions& options, UnsavedWork* recovery = nullptr);

// Editing from the view on the screen until the exit screen, under the
// error trap.
void editUnderTrap(EditorContext& ed, UnsavedWork* recovery = nullptr);

// The editing point the error trap re-enters: start values, panel, view,
// timer.
void restartEditing(EditorContext& ed);

}  // namespace tessaro
