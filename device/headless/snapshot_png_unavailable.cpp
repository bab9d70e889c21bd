#include <stdexcept>

#include "device/headless/snapshot_png.h"

namespace tessaro {

// This build has no PNG library: the text screen can still be written (.txt).
std::vector<uint8_t> pngSnapshot(const ScreenDevice&) {
    throw std::runtime_error("PNG snapshots need a build with libpng; .txt works");
}

}  // namespace tessaro
