#pragma once

#include <string>

namespace tessaro {

class ScreenDevice;

// The message of a snapshot that could not be written.
std::string cannotWriteSnapshot(const std::string& path);

// Writes the screen as an indexed PNG file of the mode's palette, each
// pixel its colour number (the text screen drawn in the bitmap font).
// Throws std::runtime_error; in a build without libpng it always does.
void writePngSnapshot(const ScreenDevice& device, const std::string& path);

}  // namespace tessaro
