#pragma once

namespace tessaro {

struct EditorContext;

// The key list in a panel over the editing view, on two pages that the keys
// 1 and 2 switch between. Any other key ends it and is consumed; the whole
// editor is then drawn afresh.
void showHelp(EditorContext& ed);

// Wipes the help panel and draws page 1 or 2 of the key list into it.
void drawHelpPage(EditorContext& ed, int page);

}  // namespace tessaro
