#pragma once

#include <string>
#include <vector>

#include "device/picture.h"
#include "model/shape_cells.h"

namespace tessaro {

// A shape and the name of the data file it came from, for the messages.
struct NamedShape {
    std::string fileName;  // NAME.VGA
    ShapeCells shape;
};

// Refuses shapes of more than one screen mode, naming the first that
// differs from the first shape's: their colours are not one palette.
void requireOneMode(const std::vector<NamedShape>& shapes);

// The shapes as the frames of an animation, in order, each cell scale x
// scale pixels in the mode's palette (as shapePicture draws it), on one
// canvas as wide as the widest and as high as the highest: each at its top
// left, the rest of the canvas colour 0, the grid's empty colour.
std::vector<IndexedImage> animationFrames(const std::vector<NamedShape>& shapes, int scale);

// The shapes side by side in order, left to right with no gap, their tops
// in line, as one picture as high as the highest; below a lower one the
// picture is colour 0.
IndexedImage spriteSheet(const std::vector<NamedShape>& shapes, int scale);

}  // namespace tessaro
