/*
 * Digits and switches are both read from one upper-cased copy of the tail, so "/k 14" yields the
 * keys list and "14" together.
 */
#include "app/command_tail.h"

#include "device/ascii.h"

namespace tessaro {

std::string modeDigits(std::string_view tail) {
    std::string digits;
    for (char c : tail) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

CommandTail parseCommandTail(std::string_view tail) {
    const std::string cmd = asciiUpper(tail);
    CommandTail result{modeDigits(cmd)};
    const auto has = [&cmd](std::string_view s) { return cmd.find(s) != std::string::npos; };
    // The order of these tests is the precedence: "/k/a" holds two switches and stops at /A.
    if (has("/?") || has("/H")) {
        result.screen = InfoScreen::Usage;
    } else if (has("/A")) {
        result.screen = InfoScreen::About;
    } else if (has("/K")) {
        result.screen = InfoScreen::KeysList;
    }
    return result;
}

}  // namespace tessaro
