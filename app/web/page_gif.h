#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/shape_cells.h"

namespace tessaro {

class FileLayer;

// The pixels a cell of the page's GIFs, as of its PNG downloads.
inline constexpr int kPageGifScale = 8;

// The data files of the animation an M save of base stores: base.VGA, then
// base0.VGA, base1.VGA, ... (the base cut, as the save cuts it, to keep to
// eight characters) up to the first that is not stored. Empty when
// base.VGA is not stored. Throws DeviceError as the lookup does.
std::vector<std::string> storedAnimationNames(FileLayer& files, const std::string& base);

// The stored animation of base as an animated GIF, as --export NAME ...
// OUT.gif --scale 8 draws it, at the play command's first rate, encoded by
// the project's own encoder. Throws ExchangeRefused, with a line for the
// pupil, when a file is missing, invalid, unreadable or of another mode.
std::vector<uint8_t> storedAnimationGif(FileLayer& files, const std::string& base);

// The painted buffers (frameShapes) as an animated GIF, drawn so too; their
// order is the buffers'. Throws ExchangeRefused when there are none.
std::vector<uint8_t> buffersGif(const std::vector<ShapeCells>& frames);

}  // namespace tessaro
