// The macro language over any text, with two named values: drawMacro draws
// or refuses the whole text with error 5, never anything else, and a refused
// text leaves the screen and the pen as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/device_error.h"
#include "device/headless/headless_frontend.h"
#include "device/screen_device.h"
#include "ui/draw_macro.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HeadlessFrontend frontend{KeyScript{}};
    static ScreenDevice screen(frontend);
    static const bool ready = (screen.setMode(size % 2 == 0 ? 12 : 13), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<MacroVariable> variables{{"a", 639}, {"b", -481}};
    screen.clearScreen();
    MacroPen pen{320, 200, 10, 100};
    const Framebuffer before = screen.framebuffer();
    const MacroPen penBefore = pen;
    try {
        drawMacro(screen, pen, text, variables);
    } catch (const DeviceError& e) {
        if (e.number() != kIllegalFunctionCall) __builtin_trap();
        const Framebuffer& after = screen.framebuffer();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.at(x, y) != before.at(x, y)) __builtin_trap();
        if (pen.x != penBefore.x || pen.y != penBefore.y || pen.colour != penBefore.colour ||
            pen.scale != penBefore.scale)
            __builtin_trap();
    }
    return 0;
}
