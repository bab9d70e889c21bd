#pragma once

#include "model/screen_profile.h"

namespace tessaro {

// The grid sizes the editor works with: columns from 10 to 80 on every
// screen; the grid command keeps rows from 10 to 50 on the 320-pixel-wide
// screens, else to 80.
inline constexpr int kMinGridSize = 10;
inline constexpr int kMaxGridCols = 80;

inline int maxGridRows(const ScreenProfile& p) {
    return p.screenWidth == 320 ? 50 : 80;
}

// A size of either side that the grid can have: a loaded shape may have up
// to 80 rows on any screen.
inline bool gridSizeFits(int size) {
    return size >= kMinGridSize && size <= kMaxGridCols;
}

}  // namespace tessaro
