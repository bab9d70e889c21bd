#pragma once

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

// Every decimal digit of the command-line tail, in order: "/x 1 3" gives "13".
std::string modeDigits(std::string_view tail);

// Reads the tail in either case: /? or /H asks for the usage screen, else /A
// the about screen, else /K the keys list, each found anywhere, even inside
// a longer word; the digits are every digit in order.
CommandTail parseCommandTail(std::string_view tail);

}  // namespace tessaro
