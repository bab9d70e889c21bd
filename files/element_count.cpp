/*
 * Pads the area, divides by mode and adds 150: corners 10 apart in mode 12 give 12 * 12 / 4 + 150
 * = 186.
 */
#include "files/element_count.h"

#include <cmath>

namespace tessaro {

int elementCount(int screenMode, double x1, double y1, double x2, double y2) {
    const double d = screenMode == 13 ? 1 : 4;
    return static_cast<int>(std::floor((std::fabs(x2 - x1) + 2) * (std::fabs(y2 - y1) + 2) / d) + 150);
}

}  // namespace tessaro
