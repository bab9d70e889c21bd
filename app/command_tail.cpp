#include "app/command_tail.h"

#include "device/ascii.h"
#include "editor/command_line.h"

namespace tessaro {

CommandTail parseCommandTail(std::string_view tail) {
    const std::string cmd = asciiUpper(tail);
    CommandTail result{modeDigits(cmd)};
    const auto has = [&cmd](std::string_view s) { return cmd.find(s) != std::string::npos; };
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
