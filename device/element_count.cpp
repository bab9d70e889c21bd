#include "device/element_count.h"

#include <cmath>

#include "device/mode_table.h"

namespace tessaro {

int elementCount(int screenMode, double x1, double y1, double x2, double y2) {
    // A 256-colour pixel takes a byte; a 16-colour one half a byte over its planes.
    const ModeFacts* facts = modeFacts(screenMode);
    const double d = facts && facts->colours == 256 ? 1 : 4;
    return static_cast<int>(std::floor((std::fabs(x2 - x1) + 2) * (std::fabs(y2 - y1) + 2) / d) + 150);
}

}  // namespace tessaro
