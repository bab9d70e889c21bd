#pragma once

namespace tessaro {

// How many elements past element 0 to reserve before capturing the rectangle
// (x1, y1)-(x2, y2) in the given screen mode; the caller reserves N + 1. The
// rule over-reserves for every rectangle the editor captures.
int elementCount(int screenMode, double x1, double y1, double x2, double y2);

}  // namespace tessaro
