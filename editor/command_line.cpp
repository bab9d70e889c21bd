/*
 * Turns the command-line tail into a screen mode: modeDigits gathers the digits, requestedModeOf
 * reads them as one number.
 */
#include "editor/command_line.h"

#include "model/screen_profile.h"

namespace tessaro {

std::string modeDigits(std::string_view tail) {
    std::string digits;
    for (char c : tail) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

std::optional<int16_t> requestedModeOf(const std::string& digits) {
    long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value from overflowing on long input.
        if (value > INT16_MAX) return std::nullopt;
    }
    if (value == 0) value = 12;
    if (!profileFor(static_cast<int>(value))) return std::nullopt;
    return static_cast<int16_t>(value);
}

}  // namespace tessaro
