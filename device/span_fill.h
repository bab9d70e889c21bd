#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// fillBytes of n bytes at p in each of `rows` rows, stride bytes apart: the
// choice of stores made once for the whole rectangle, so that a column one
// pixel wide (a vertical line, a stroke of a letter) costs a store per row.
inline void fillRect(uint8_t* p, std::ptrdiff_t stride, int rows, std::size_t n, uint8_t v) {
    if (n == 0) return;
    if (n >= 16) {
        for (int r = 0; r < rows; ++r, p += stride) std::memset(p, v, n);
        return;
    }
    const uint64_t pattern = 0x0101010101010101ULL * v;
    // Two stores of `width` bytes, at the start and at the end of the span.
    const auto twoStores = [&](auto width) {
        constexpr std::size_t k = decltype(width)::value;
        for (int r = 0; r < rows; ++r, p += stride) {
            std::memcpy(p, &pattern, k);
            std::memcpy(p + n - k, &pattern, k);
        }
    };
    if (n >= 8) twoStores(std::integral_constant<std::size_t, 8>{});
    else if (n >= 4) twoStores(std::integral_constant<std::size_t, 4>{});
    else if (n >= 2) twoStores(std::integral_constant<std::size_t, 2>{});
    else
        for (int r = 0; r < rows; ++r, p += stride) *p = v;
}

}  // namespace tessaro
