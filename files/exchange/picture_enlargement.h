#pragma once

#include "device/picture.h"

namespace tessaro {

// The most pixels a cell a picture may be read at: --export's largest
// --scale, and the page's.
inline constexpr int kMostPixelsPerCell = 16;

// The sizes of shape a picture may be read as.
struct GridBounds {
    long fewestCols, mostCols, fewestRows, mostRows;
    bool fits(long cols, long rows) const {
        return cols >= fewestCols && cols <= mostCols && rows >= fewestRows && rows <= mostRows;
    }
};

// The pixels a cell the picture is read at: the largest whole k from 2 to
// kMostPixelsPerCell such that the picture is made of k x k squares each of
// one colour (pixel for pixel the same colour, alpha and colour number),
// starting at its corner, and its shape of width/k x height/k is within the
// bounds; 1 when there is none. A picture of one colour alone shows no
// squares to tell a size by: it is read one pixel a cell where that fits.
int pixelsPerCell(const DecodedPicture& picture, const GridBounds& bounds);

// The picture of one pixel for each k x k square of it: the square's
// top-left pixel.
DecodedPicture reducedPicture(const DecodedPicture& picture, int k);

}  // namespace tessaro
