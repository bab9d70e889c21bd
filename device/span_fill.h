#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tessaro {

// Sets n bytes from p to v. Most spans the editor fills are a few pixels (a
// cell's interior, a stroke of a letter, a column of a vertical line, a run
// of tiles), where a call of memset costs more than the filling; these are
// written with two overlapping stores of a fixed size instead.
inline void fillBytes(uint8_t* p, std::size_t n, uint8_t v) {
    if (n >= 16) {
        std::memset(p, v, n);
        return;
    }
    const uint64_t pattern = 0x0101010101010101ULL * v;
    if (n >= 8) {
        std::memcpy(p, &pattern, 8);
        std::memcpy(p + n - 8, &pattern, 8);
    } else if (n >= 4) {
        std::memcpy(p, &pattern, 4);
        std::memcpy(p + n - 4, &pattern, 4);
    } else if (n >= 2) {
        std::memcpy(p, &pattern, 2);
        std::memcpy(p + n - 2, &pattern, 2);
    } else if (n == 1) {
        *p = v;
    }
}

}  // namespace tessaro
