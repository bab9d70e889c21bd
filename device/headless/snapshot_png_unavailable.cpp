#include <stdexcept>

#include "device/headless/snapshot_png.h"

namespace tessaro {

// This build has no PNG library: the text screen can still be written (.txt).
void writePngSnapshot(const ScreenDevice&, const std::string& path) {
    throw std::runtime_error(cannotWriteSnapshot(path) + ": PNG snapshots need a build with libpng; .txt works");
}

}  // namespace tessaro
