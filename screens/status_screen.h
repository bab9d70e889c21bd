#pragma once

namespace tessaro {

struct EditorContext;

// Shows the grid size, edit status, colour, buffer, cursor and screen mode
// in a panel over the editing view until a key is pressed; the key is
// consumed and the whole editor is then drawn afresh.
void showStatus(EditorContext& ed);

}  // namespace tessaro
