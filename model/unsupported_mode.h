#pragma once

#include <string>
#include <string_view>

#include "device/ascii.h"

namespace tessaro {

// The one line for digits that name no screen mode; the digits are quoted
// cut, as they come from the command line and may be of any length.
inline std::string unsupportedModeMessage(std::string_view modeDigits) {
    return "screen mode " + quotedForMessage(modeDigits) +
           " is not supported; use 1, 7, 8, 9, 12 or 13 (2 to 6, 10 and 11 run as 7)";
}

}  // namespace tessaro
