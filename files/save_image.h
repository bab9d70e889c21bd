#pragma once

namespace tessaro {

struct EditorContext;

// Saves the shape of the preview under a typed name as NAME.BAS, a BASIC
// program that draws it with one PUT, and NAME.VGA, the data file the load
// command reads. A program file that exists can take the shape as a further
// block; a data file that exists is never overwritten, the shape goes to the
// first free numbered name instead.
void saveImage(EditorContext& ed);

}  // namespace tessaro
