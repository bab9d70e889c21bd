// The load command over any bytes, as SHAPE.VGA in a folder held in memory:
// the file is refused with its message, or loaded (mode switch, decode into
// buffer 1, view) on the headless device, where a failure may only be a
// numbered error that the error trap takes. Slower than the shape_data
// fuzzer, which reads the same files without the editor.
#include <cstddef>
#include <cstdint>
#include <string>

#include "context/editor_context.h"
#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"
#include "device/screen_device.h"
#include "disk/file_layer.h"
#include "editor/error_trap.h"
#include "files/load_image.h"
#include "files/shape_data.h"
#include "model/grid_limits.h"
#include "tests/fuzz/support/memory_file_system.h"
#include "ui/editing_view.h"
#include "ui/setup_screen.h"

namespace {

using namespace tessaro;

void loadInTheEditor(fuzz::MemoryFileSystem& fs) {
    // Ok, the name, and a key for the box that may follow.
    HeadlessFrontend frontend(parseKeyScript("Enter \"shape\" Enter Space"));
    ScreenDevice screen(frontend);
    frontend.attach(screen);
    EditorContext ed(screen);
    ed.keepFilesIn("/fuzz", fs);
    ed.profile.requestedMode = 12;
    setupScreen(ed, ed.profile.requestedMode);
    try {
        try {
            drawEditingView(ed);
            loadImage(ed);
        } catch (const DeviceError& e) {
            errorTrap(ed, e.number());
        }
    } catch (const ScriptEnded&) {
    }
    if (ed.files->isOpen() || !gridSizeFits(ed.state.gridCols) || !gridSizeFits(ed.state.gridRows)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::MemoryFileSystem fs;
    fs.files["SHAPE.VGA"].assign(data, data + size);
    loadInTheEditor(fs);
    if (fs.openCount() != 0) __builtin_trap();
    return 0;
}
