#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "device/screen_device.h"

namespace tessaro {

// What a program may use; past it the run ends as BASIC ends it ("Out of memory").
struct BasicLimits {
    std::size_t memoryBytes = 4 << 20;  // variables, arrays and strings together
};

// How a run ended, in BASIC's words: "Ok" after END or the last line; else the
// error and its line, "Out of DATA in 230", "Syntax error in 40"; "Break in 70"
// when the stop key (or a window close) ended it.
struct BasicEnd {
    std::string message;
    bool stopped = false;  // the stop key or a close ended it
};

// Runs a program text, numbered (GW-BASIC) or not (QBasic-style), on the
// screen from its first line. INKEY$ reads screen.pollKey(); Esc stops the run
// at once; TIMER is screen.secondsToday(); PRINT writes to the screen and to
// `printed` (when given) as the program printed it, a "\n" where PRINT ends a line.
BasicEnd runBasic(std::string_view source, ScreenDevice& screen, const BasicLimits& limits = {},
                  std::string* printed = nullptr);

}  // namespace tessaro
