#pragma once

#include <string>

namespace tessaro {

// A number as the editor appends it to a text: decimal, with a leading blank
// when it is not negative (" 12", "-3").
inline std::string numberText(long n) {
    return (n >= 0 ? " " : "") + std::to_string(n);
}

}  // namespace tessaro
