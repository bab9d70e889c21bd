#pragma once

#include <string_view>

namespace tessaro {

// The number a typed answer stands for: the value of its leading decimal
// digits, 0 when it does not begin with a digit ("1a" is 1, "ab" is 0).
inline int typedValue(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        if (value > 100'000'000) break;  // far beyond any size or step; no overflow
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace tessaro
