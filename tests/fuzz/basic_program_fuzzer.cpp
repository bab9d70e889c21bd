// Any bytes as a BASIC program for runBasic on a headless screen, with a
// small memory limit: the run ends with an end line in BASIC's words (an
// error or "Ok"), never a crash, an exception or a hang. The key script
// gives a few keys to INKEY$, moves the clock and then runs out, so that a
// program that never ends is stopped as a closed window stops it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "basic/program_run.h"
#include "device/headless/headless_frontend.h"
#include "device/headless/key_script.h"
#include "device/screen_device.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const KeyScript script = parseKeyScript("Right a idle:300 wait:1 Enter idle:300 wait:30 idle:300");
    HeadlessFrontend frontend(script, ScriptEnd::Close);
    ScreenDevice screen(frontend);
    screen.setMode(7);
    BasicLimits limits;
    limits.memoryBytes = 64 << 10;
    std::string printed;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const BasicEnd end = runBasic(source, screen, limits, &printed);
    if (end.message.empty() || end.message.find('\n') != std::string::npos) __builtin_trap();
    if (end.stopped != (end.message.rfind("Break", 0) == 0)) __builtin_trap();
    return 0;
}
