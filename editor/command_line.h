#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

// The information screens a switch of the command line asks for instead of
// editing.
enum class InfoScreen { None, Usage, About, KeysList };

// What the old-style command line says: the mode digits and the switch that
// wins over them.
struct CommandTail {
    std::string modeDigits;
    InfoScreen screen = InfoScreen::None;
};

// Reads the tail in either case: /? or /H asks for the usage screen, else /A
// the about screen, else /K the keys list, each found anywhere, even inside
// a longer word; the digits are every digit in order.
CommandTail parseCommandTail(std::string_view tail);

// Every decimal digit of the command-line tail, in order: "/x 1 3" gives "13".
std::string modeDigits(std::string_view tail);

// The mode the digits ask for, 12 when they form 0 or nothing; nothing when
// the mode has no screen profile (14 and above, or beyond 16 bits).
std::optional<int16_t> requestedModeOf(const std::string& digits);

}  // namespace tessaro
