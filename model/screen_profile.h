#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessaro {

// The screen the editor works on: the mode asked for and the mode set, its
// size, the colours the picker offers and the two factors that stretch the
// 320 x 200 design screen to it.
struct ScreenProfile {
    int16_t requestedMode = 12;
    int16_t screenMode = 12;
    int16_t screenWidth = 640;
    int16_t screenHeight = 480;
    int16_t colourCount = 16;
    int16_t scaleX = 2;
    double scaleY = 2.4;
};

// The profile of a requested mode number, with the number as it is reported
// afterwards (2 to 6, 10 and 11 become 7); nothing for a mode without one.
std::optional<ScreenProfile> profileFor(int requestedMode);

// The mode the command line's digits ask for, 12 when they form 0 or
// nothing; nothing when the mode has no screen profile (14 and above, or
// beyond 16 bits).
std::optional<int16_t> requestedModeOf(const std::string& digits);

}  // namespace tessaro
