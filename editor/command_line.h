#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

// Every decimal digit of the command-line tail, in order: "/x 1 3" gives "13".
std::string modeDigits(std::string_view tail);

// The mode the digits ask for, 12 when they form 0 or nothing; nothing when
// the mode has no screen profile (14 and above, or beyond 16 bits).
std::optional<int16_t> requestedModeOf(const std::string& digits);

}  // namespace tessaro
