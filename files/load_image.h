#pragma once

namespace tessaro {

struct EditorContext;

// Loads a typed NAME.VGA into buffer 1, in the screen mode and grid size
// the file records. A file that is not a whole shape data file the editor
// can show is refused with "Invalid data file !" before anything changes.
void loadImage(EditorContext& ed);

}  // namespace tessaro
