#pragma once

#include <cstdint>
#include <vector>

namespace tessaro {

class ScreenDevice;

// The screen as the bytes of an indexed PNG file of the mode's palette, each
// pixel its colour number (the text screen drawn in the bitmap font).
// Throws std::runtime_error with the reason; in a build without libpng it
// always does.
std::vector<uint8_t> pngSnapshot(const ScreenDevice& device);

}  // namespace tessaro
