#pragma once

namespace tessaro {

struct EditorContext;

// Saves the shape of the preview under a typed name as NAME.BAS, a BASIC
// program that draws it with one PUT, and NAME.VGA, the data file the load
// command reads. A program file that exists can take the shape as a further
// block; a data file that exists is never overwritten, the shape goes to the
// first free numbered name instead.
void saveImage(EditorContext& ed);

// The same save with the shape as a transparent sprite: its block holds the
// sprite and its mask and puts them with AND and OR, so that colour 0 shows
// the screen under it. NAME.VGA is written as saveImage writes it.
void saveSprite(EditorContext& ed);

// Saves every buffer that holds a shape on the current grid as the frames of
// an animation: one sprite block each and a data file each (NAME.VGA, then
// the next free numbered names), and a play loop at the end of NAME.BAS that
// moves them across a background. A program file that ends in a play loop
// takes no further blocks.
void saveAnimation(EditorContext& ed);

}  // namespace tessaro
