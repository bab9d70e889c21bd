#pragma once

#include <iosfwd>

#include "app/options.h"

namespace tessaro {

// Runs --export or --import without a window: a shape data file to a PNG
// picture, several side by side to one PNG or as the frames of an animated
// GIF, or a PNG picture to the two shape files. Returns the exit status:
// 0 done, 1 a file that could not be written, 2 a refused name, picture,
// size, mode or data file, with one line on err.
int runExchange(const Options& options, std::ostream& err);

}  // namespace tessaro
