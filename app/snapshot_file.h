#pragma once

#include <string>

#include "disk/file_system.h"

namespace tessaro {

class ScreenDevice;

// Writes the screen by the path's ending: .png the graphics screen as an
// indexed PNG (the text screen drawn in the bitmap font when mode 0 is set),
// .txt the 80 x 25 text screen as UTF-8. The file is replaced whole, as
// replaceNamedFile does, or left as it was. Throws std::runtime_error.
void writeSnapshot(const ScreenDevice& device, const std::string& path, FileSystem& fs);
void writeSnapshot(const ScreenDevice& device, const std::string& path);

}  // namespace tessaro
