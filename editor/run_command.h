#pragma once

namespace tessaro {

struct EditorContext;

// The R key: asks for a program's name as the load asks for a shape's, runs
// NAME.BAS from the shapes folder on the editor's screen, shows how it ended
// in the last line and waits for a key; editing then goes on where it was,
// on the editing view drawn again, with nothing of the work changed.
void runProgramCommand(EditorContext& ed);

// The editing screen drawn again as the records stand: the mode set, the
// title bar, the status panel, the grid with the cells and the read-outs.
void redrawEditingScreen(EditorContext& ed);

}  // namespace tessaro
