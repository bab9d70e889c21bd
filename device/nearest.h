#pragma once

#include <cmath>

namespace tessaro {

// The nearest integer, a value exactly halfway going to the even neighbour:
// nearest(52.5) = 52, nearest(3.5) = 4, nearest(-0.5) = 0.
inline int nearest(double v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace tessaro
