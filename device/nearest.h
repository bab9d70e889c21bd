#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

namespace tessaro {

// The nearest integer, a value exactly halfway going to the even neighbour:
// nearest(52.5) = 52, nearest(3.5) = 4, nearest(-0.5) = 0. A value past the
// int range gives the nearest end of it, and NaN gives 0, so that a far or
// broken coordinate reaches the drawing calls as a number they clip.
inline int nearest(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::nearbyint(v));
}

// n / d rounded towards minus infinity, for d > 0: the steps of d from 0 to
// n, so that a place before an origin is step -1, not 0.
constexpr std::int64_t floorDivide(std::int64_t n, std::int64_t d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

}  // namespace tessaro
