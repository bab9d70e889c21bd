#pragma once

namespace tessaro {

struct EditorContext;

// Abandons the open file channel, then shows the message of a trapped error
// in the error box; the caller then restarts editing.
void errorTrap(EditorContext& ed, int number);

}  // namespace tessaro
