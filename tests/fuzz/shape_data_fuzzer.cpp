// The data file reader over any bytes, as NAME.VGA in a folder held in
// memory: readShapeData accepts or refuses it without an error, leaves no
// file open, and what it accepts has a grid the cell store holds and an
// image that lies on the screen where the load puts it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "context/view_geometry.h"
#include "device/device_error.h"
#include "device/mode_table.h"
#include "device/nearest.h"
#include "disk/file_layer.h"
#include "files/shape_data.h"
#include "model/grid_limits.h"
#include "model/screen_profile.h"
#include "tests/fuzz/support/memory_file_system.h"

using namespace tessaro;

namespace {

bool liesOnItsScreen(const ShapeData& shape) {
    if (!gridSizeFits(shape.gridCols) || !gridSizeFits(shape.gridRows)) return false;
    const auto profile = profileFor(shape.requestedMode);
    const ModeFacts* mode = profile ? modeFacts(profile->screenMode) : nullptr;
    if (!mode || shape.image.elements.size() < 2) return false;
    const RealPoint corner = previewCorner(*profile, shape.gridCols);
    const double width = shape.image.elements[0] / mode->bitsPerPixel(), height = shape.image.elements[1];
    return width > 0 && height > 0 && nearest(corner.x) + width <= profile->screenWidth &&
           nearest(corner.y) + height <= profile->screenHeight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem fs;
    fs.files["SHAPE.VGA"].assign(data, data + size);
    {
        FileLayer files("/fuzz", fs);
        try {
            files.openFile("SHAPE.VGA", FileMode::Random, 2);
            const auto shape = readShapeData(files);
            files.closeFile();
            if (shape && !liesOnItsScreen(*shape)) __builtin_trap();
        } catch (const DeviceError&) {
            __builtin_trap();  // reading a file that is there fails with no error
        }
    }
    if (fs.openCount() != 0) __builtin_trap();
    return 0;
}
