#pragma once

#include <string>

namespace tessaro {

struct Editor;

// The program's start-up and editing session; returns when the exit screen
// has been shown. commandTail is the command line left after the long options.
void runEditor(Editor& ed, const std::string& commandTail);

// The editing point the error trap re-enters: panel, view, timer.
void restartEditing(Editor& ed);

}  // namespace tessaro
